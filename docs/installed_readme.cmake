# cmake -DSOURCE=README.md -DDEST=installed/README.md -P installed_readme.cmake
# The README as installed: beside the setup guide and the pictures, not in a
# docs/ folder, and saying which of the paths it names are the source tree's.
file(READ "${SOURCE}" text)
string(REPLACE "docs/setup.md" "setup.md" text "${text}")
string(REPLACE "docs/sample-page" "sample-page" text "${text}")
string(REPLACE "docs/callers-page" "callers-page" text "${text}")
string(FIND "${text}" "\n" title_end)
string(SUBSTRING "${text}" 0 ${title_end} title)
string(SUBSTRING "${text}" ${title_end} -1 rest)
set(note "\n\n*As installed:* this README, the setup guide [setup.md](setup.md) and the pictures of the web page lie \
together in the package's documentation folder; the manual pages are `man quorvane`, `man hobrin` and \
`man hobrin-dump` and `man hobrin-callers`. The commands under `scripts/` and the paths under `build/`, `debian/`, `sample/` and `tests/` \
that follow are those of the project's source tree, for building and testing it.")
file(WRITE "${DEST}" "${title}${note}${rest}")
