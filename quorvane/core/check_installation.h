// `quorvane --check`: a look over everything a list run reads and writes,
// run where `quorvane AUTO` runs. It opens every file for reading alone,
// creates, changes and locks nothing, and names every problem at once. It
// opens and names files through the run's own readers: what stops a run is
// an error here, and an installation without errors lists without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/finding.h"
#include "quorvane/core/export_files.h"

namespace quorvane {

struct CheckResult {
  platform::Findings findings;
  std::int64_t areas = 0;  // area records read whole
  std::int64_t files = 0;  // file entries read whole, over all listings
};

// `exports` are the files the same command line asks a run to write too
// (host paths), looked at as the lists are.
CheckResult CheckInstallation(const ExportFiles& exports = {});

// "quorvane --check: N areas, M files; " and the problems by kind.
std::string CheckSummaryLine(const CheckResult& result);
// The findings, one a line, and the summary line.
std::string CheckReportText(const CheckResult& result);

// Writes the report on the console; returns 1 when a run would stop, else 0.
int RunCheck(const ExportFiles& exports = {});

}  // namespace quorvane
