#!/bin/sh
# scripts/skip-reasons on a CTest JUnit report holding each kind of skip: a
# GTEST_SKIP with its reason (two lines, XML escapes), a skip by return code
# with its one line of output, one with no output at all; passed and failed
# tests are not listed, only counted (--counts).
set -eu
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/junit.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="5" failures="1" disabled="0" skipped="3" hostname="" time="0">
	<testcase name="Suite.Skipped" classname="Suite.Skipped" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>[ RUN      ] Suite.Skipped
/src/a_test.cpp:12: Skipped
libfaketime is not installed &amp; the clock
cannot be &lt;frozen&gt;
[  SKIPPED ] Suite.Skipped (0 ms)
[  SKIPPED ] 1 test, listed below:
</system-out>
	</testcase>
	<testcase name="man_pages_render" classname="man_pages_render" time="0.01" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>groff is not installed (scripts/install-deps installs groff-base)
</system-out>
	</testcase>
	<testcase name="quiet" classname="quiet" time="0.01" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out></system-out>
	</testcase>
	<testcase name="Suite.Passed" classname="Suite.Passed" time="0.01" status="run">
		<system-out>[       OK ] Suite.Passed
</system-out>
	</testcase>
	<testcase name="Suite.Failed" classname="Suite.Failed" time="0.01" status="fail">
		<failure message="Failed"/>
		<system-out>/src/a_test.cpp:20: Skipped
</system-out>
	</testcase>
</testsuite>
XML
"$script" "$dir/junit.xml" >"$dir/out"
cat >"$dir/expected" <<'TXT'
Skipped tests and why:
  Suite.Skipped: libfaketime is not installed & the clock cannot be <frozen>
  man_pages_render: groff is not installed (scripts/install-deps installs groff-base)
  quiet: SKIP_RETURN_CODE=77
3 tests skipped
TXT
diff -u "$dir/expected" "$dir/out"
# The counts scripts/test sums up: passed, failed, skipped.
counted=$("$script" --counts "$dir/junit.xml")
[ "$counted" = "1 1 3" ] || { echo "counted \"$counted\", not \"1 1 3\""; exit 1; }
# Nothing skipped: nothing printed.
sed -i 's/status="notrun"/status="run"/' "$dir/junit.xml"
"$script" "$dir/junit.xml" >"$dir/out"
[ ! -s "$dir/out" ] || { echo "printed for a run without skips:"; cat "$dir/out"; exit 1; }
