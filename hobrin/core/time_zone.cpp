#include "hobrin/core/time_zone.h"

#include <sys/stat.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/escaped_text.h"
#include "platform/runtime_error.h"

namespace hobrin {
namespace {

// Reads the POSIX parts from the front of `s`, dropping what they consume.
class RuleReader {
 public:
  explicit RuleReader(std::string_view s) : s_(s) {}
  bool AtEnd() const { return s_.empty(); }
  bool Take(char c) {
    if (s_.empty() || s_.front() != c) return false;
    s_.remove_prefix(1);
    return true;
  }
  bool Next(char c) const { return !s_.empty() && s_.front() == c; }

  // Three or more letters, or <...> of letters, digits, '+' and '-'.
  bool Name() {
    std::size_t n = 0;
    if (Take('<')) {
      while (n < s_.size() && (IsAlnum(s_[n]) || s_[n] == '+' || s_[n] == '-')) ++n;
      if (n < 3 || n >= s_.size() || s_[n] != '>') return false;
      s_.remove_prefix(n + 1);
      return true;
    }
    while (n < s_.size() && IsAlpha(s_[n])) ++n;
    if (n < 3) return false;
    s_.remove_prefix(n);
    return true;
  }
  // [+|-]hh[:mm[:ss]], the hours up to `max_hours`.
  bool Offset(long max_hours) {
    if (!Take('+')) Take('-');
    long hours = 0;
    if (!Number(&hours, 1, 3) || hours > max_hours) return false;
    for (int part = 0; part < 2 && Take(':'); ++part) {
      long v = 0;
      if (!Number(&v, 1, 2) || v > 59) return false;
    }
    return true;
  }
  // Jn (1..365), n (0..365) or Mm.w.d, then an optional /time.
  bool Date() {
    long v = 0;
    if (Take('J')) {
      if (!Number(&v, 1, 3) || v < 1 || v > 365) return false;
    } else if (Take('M')) {
      long week = 0, day = 0;
      if (!Number(&v, 1, 2) || v < 1 || v > 12 || !Take('.') || !Number(&week, 1, 1) || week < 1 || week > 5 ||
          !Take('.') || !Number(&day, 1, 1) || day > 6)
        return false;
    } else if (!Number(&v, 1, 3) || v > 365) {
      return false;
    }
    // The C library's extension: a change time from -167 to 167 hours.
    return !Take('/') || Offset(167);
  }

 private:
  static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
  bool Number(long* value, std::size_t min_digits, std::size_t max_digits) {
    std::size_t n = 0;
    *value = 0;
    while (n < s_.size() && n < max_digits && IsDigit(s_[n])) *value = *value * 10 + (s_[n++] - '0');
    if (n < min_digits) return false;
    s_.remove_prefix(n);
    return true;
  }

  std::string_view s_;
};

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsZoneFile(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '/') return IsRegularFile(std::string(name));
  // The C library refuses to climb out of the zone database.
  if (name.find("..") != std::string_view::npos) return false;
  const char* dir = std::getenv("TZDIR");
  const std::string base = dir && *dir ? dir : "/usr/share/zoneinfo";
  return IsRegularFile(base + "/" + std::string(name));
}

// The C library reads some values past the POSIX form (trailing text after
// a whole rule, say); only one it gave up on leaves local time at UTC all
// year.
bool LocalTimeIsUtcAllYear() {
  ::tzset();
  const std::time_t now = std::time(nullptr);
  for (const std::time_t t : {now, now + 182 * 86400}) {
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr || tm.tm_gmtoff != 0) return false;
  }
  return true;
}

}  // namespace

bool IsPosixZoneRule(std::string_view tz) {
  RuleReader r(tz);
  if (!r.Name() || !r.Offset(24)) return false;
  if (r.AtEnd()) return true;
  if (!r.Name()) return false;
  if (!r.AtEnd() && !r.Next(',') && !r.Offset(24)) return false;
  if (r.AtEnd()) return true;
  return r.Take(',') && r.Date() && r.Take(',') && r.Date() && r.AtEnd();
}

bool IsReadableZone(std::string_view tz) {
  if (tz.empty()) return true;
  if (tz.front() == ':') return tz.size() == 1 || IsZoneFile(tz.substr(1));
  return IsZoneFile(tz) || IsPosixZoneRule(tz);
}

void HintUnreadableZone() {
  static bool hinted = false;
  if (hinted) return;
  hinted = true;
  const char* value = std::getenv("TZ");
  if (!value || IsReadableZone(value) || !LocalTimeIsUtcAllYear()) return;
  const std::string& program = platform::ProgramName();
  std::fprintf(stderr,
               "%s: TZ \"%s\" is neither a zone of this host nor a POSIX rule; UTC is used (see TZ in man %s)\n",
               program.c_str(), common::EscapeControlBytes(value).c_str(), program.c_str());
}

}  // namespace hobrin
