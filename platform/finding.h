// What a look over an installation found (`quorvane --check`, `hobrin
// --check`): each problem with where it is, why it matters and what to do,
// all of them gathered before any is shown. A finding a run would stop on is
// an error; any other is a warning.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failure.h"

namespace platform {

enum class Severity { kError, kWarning };

struct Finding {
  Severity severity = Severity::kError;
  std::string kind;   // short, for the summary's count by kind ("missing file")
  std::string where;  // the file, with its record or line where there is one
  std::string what;   // what is wrong
  std::string why;    // what it does to a run
  std::string fix;    // what to do about it
};

class Findings {
 public:
  void Add(Finding finding) { all_.push_back(std::move(finding)); }
  void Error(std::string kind, std::string where, std::string what, std::string why, std::string fix);
  void Warning(std::string kind, std::string where, std::string what, std::string why, std::string fix);
  // A failure a reader handed back (or threw), as the error a run stops on.
  void ErrorFrom(const Failure& failure, std::string kind, std::string where, std::string why, std::string fix);
  // A reader that stopped where the check could not go on: the host's reason
  // is all there is to say.
  void ErrorFromStop(const Failure& failure);

  const std::vector<Finding>& All() const { return all_; }
  // Hands every finding over, in order, and holds none after.
  std::vector<Finding> TakeAll() { return std::exchange(all_, {}); }
  // Takes back the findings from `first` on, when a cause found later
  // explains them all; true when one of them was an error.
  bool TakeBackFrom(std::size_t first);
  std::size_t Errors() const;
  std::size_t Warnings() const;
  // 1 when a run would stop on one of them, else 0.
  int ExitCode() const { return Errors() > 0 ? 1 : 0; }
  // Errors, then warnings, each kind with its count, in name order.
  std::map<std::string, std::size_t> CountByKind(Severity severity) const;

 private:
  std::vector<Finding> all_;
};

// "error: WHERE: WHAT; WHY; FIX", control bytes in caret form, one line.
std::string FindingLine(const Finding& finding);
// "1 area", "3 areas": counts in findings and summaries.
std::string Counted(std::int64_t n, std::string_view one);
// "N errors (k kind, ...), M warnings (...)", or "no problems".
std::string ProblemCounts(const Findings& findings);

}  // namespace platform
