#include "platform/finding.h"

#include "common/escaped_text.h"

namespace platform {
namespace {

std::string Counted(std::size_t n, std::string_view one) {
  std::string text = std::to_string(n) + " " + std::string(one);
  if (n != 1) text += "s";
  return text;
}

std::string KindList(const std::map<std::string, std::size_t>& kinds) {
  std::string text;
  for (const auto& [kind, n] : kinds) {
    if (!text.empty()) text += ", ";
    text += std::to_string(n) + " " + kind;
  }
  return text;
}

}  // namespace

void Findings::Error(std::string kind, std::string where, std::string what, std::string why, std::string fix) {
  Add({Severity::kError, std::move(kind), std::move(where), std::move(what), std::move(why), std::move(fix)});
}

void Findings::Warning(std::string kind, std::string where, std::string what, std::string why, std::string fix) {
  Add({Severity::kWarning, std::move(kind), std::move(where), std::move(what), std::move(why), std::move(fix)});
}

void Findings::ErrorFrom(const Failure& failure, std::string kind, std::string where, std::string why,
                         std::string fix) {
  Error(std::move(kind), std::move(where), failure.reason, std::move(why), std::move(fix));
}

bool Findings::TakeBackFrom(std::size_t first) {
  bool error = false;
  for (std::size_t i = first; i < all_.size(); ++i) error |= all_[i].severity == Severity::kError;
  if (first < all_.size()) all_.resize(first);
  return error;
}

std::size_t Findings::Errors() const {
  std::size_t n = 0;
  for (const Finding& f : all_) n += f.severity == Severity::kError;
  return n;
}

std::size_t Findings::Warnings() const { return all_.size() - Errors(); }

std::map<std::string, std::size_t> Findings::CountByKind(Severity severity) const {
  std::map<std::string, std::size_t> kinds;
  for (const Finding& f : all_)
    if (f.severity == severity) ++kinds[f.kind];
  return kinds;
}

std::string FindingLine(const Finding& finding) {
  std::string line = finding.severity == Severity::kError ? "error: " : "warning: ";
  line += finding.where + ": " + finding.what;
  if (!finding.why.empty()) line += "; " + finding.why;
  if (!finding.fix.empty()) line += "; " + finding.fix;
  // Names and texts come from the files looked at: a control byte must not
  // move the cursor or clear the screen under the sysop's eyes.
  return common::EscapeControlBytes(line);
}

std::string ProblemCounts(const Findings& findings) {
  if (findings.All().empty()) return "no problems";
  std::string text;
  const auto part = [&text](std::size_t n, std::string_view name, const std::map<std::string, std::size_t>& kinds) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += Counted(n, name) + " (" + KindList(kinds) + ")";
  };
  part(findings.Errors(), "error", findings.CountByKind(Severity::kError));
  part(findings.Warnings(), "warning", findings.CountByKind(Severity::kWarning));
  return text;
}

void Findings::ErrorFromStop(const Failure& failure) {
  Error("read", failure.file, "cannot be read: " + failure.reason,
        "a run stops with Runtime error " + std::to_string(failure.error), "check the disk and the file");
}

std::string Counted(std::int64_t n, std::string_view one) {
  return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

}  // namespace platform
