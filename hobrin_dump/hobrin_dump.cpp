// Shows FrontDoor's files as Hobrin leaves them, in readable form:
//   hobrin-dump inbound.his [RECORD]   every record, or only RECORD (from 0)
//   hobrin-dump lastcall.fd            the first 84 bytes of the first record
// Names are shown as CP437 (as glyphs on a terminal) with control bytes
// escaped, since the files may be damaged.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/escaped_text.h"
#include "common/package_info.h"
#include "common/record_layout.h"
#include "hobrin/history_records.h"
#include "platform/console.h"
#include "platform/runtime_error.h"

namespace {

constexpr const char* kUsage = "usage: hobrin-dump inbound.his [RECORD]   every history record, or only\n"
                               "                                          RECORD (counted from 0)\n"
                               "       hobrin-dump lastcall.fd            the part of the last-call record\n"
                               "                                          that Hobrin writes\n"
                               "       hobrin-dump --help | --version\n"
                               "See man hobrin-dump.\n";

void Show(const std::string& line) { platform::Console::Instance().WriteLine(line); }

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(common::EscapeControlBytes(text)).append("\"");
  return quoted;
}

std::string Format(const char* format, auto... values) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// The file's bytes, or the host's reason why they cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFile(const char* name, std::string* reason) {
  // A folder opens as a stream and reads as no bytes at all.
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) {
    *reason = std::strerror(EISDIR);
    return std::nullopt;
  }
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *reason = errno != 0 ? std::strerror(errno) : "the file cannot be opened";
    return std::nullopt;
  }
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hobrin's records put the caller's phone groups where net and node go, with
// zone and point 0; the mailer's own sessions hold a real address there.
std::string AddressNote(const hobrin::HistoryRecord& r) {
  if (r.Zone == 0 && r.Point == 0) return "(a BBS call: 0:phone A/phone B.0)";
  return "(a mail session: zone:net/node.point)";
}

void ShowHistory(std::size_t n, const hobrin::HistoryRecord& r) {
  Show(Format("record %zu", n));
  Show(Format("  date, time      %04u-%02u-%02u %02u:%02u:%02u", r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second));
  Show(Format("  address words   %u:%d/%d.%u   ", r.Zone, r.PhoneGroupA, r.PhoneGroupB, r.Point) + AddressNote(r));
  Show("  name            " + Quoted(r.CallerName.view()));
  Show("  from            " + Quoted(r.CallerCity.view()));
  Show(Format("  online seconds  %u", r.OnlineSeconds));
  Show(Format("  bytes up, down  %d, %d", r.BytesUp, r.BytesDown));
  Show(Format("  cost            %u", r.Cost));
}

int Fail(const std::string& message, int code) {
  platform::Console::Instance().Flush();
  std::fprintf(stderr, "hobrin-dump: %s\n", common::EscapeControlBytes(message).c_str());
  return code;
}

std::optional<std::size_t> RecordNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

int Dump(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("hobrin-dump (%.*s %.*s)\n", static_cast<int>(common::kPackageName.size()), common::kPackageName.data(),
                static_cast<int>(common::kPackageVersion.size()), common::kPackageVersion.data());
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string name = argv[1];
  std::string reason;
  const auto bytes = ReadFile(argv[1], &reason);
  if (!bytes) return Fail("cannot read " + name + ": " + reason, 1);
  const std::span<const std::uint8_t> all(*bytes);
  if (name.size() >= 3 && (name.ends_with(".fd") || name.ends_with(".FD"))) {
    if (all.size() < hobrin::kLastCallBlockSize) return Fail(name + " holds no record", 1);
    const auto b = common::Decode<hobrin::LastCallBlock>(all.first(hobrin::kLastCallBlockSize));
    Show("last call");
    Show("  name            " + Quoted(b.CallerName.view()));
    Show("  from            " + Quoted(b.CallerCity.view()));
    Show(Format("  phone groups    %d, %d", b.PhoneGroupA, b.PhoneGroupB));
    Show(Format("  call time       %d seconds since 1970", b.CallTime));
    return 0;
  }
  const std::size_t count = all.size() / hobrin::kHistoryRecordSize;
  std::size_t from = 0, to = count;
  if (argc > 2) {
    const auto n = RecordNumber(argv[2]);
    if (!n) return Fail(std::string("not a record number: ") + argv[2], 2);
    if (*n >= count) return Fail(name + " holds " + std::to_string(count) + " records, counted from 0", 1);
    from = *n;
    to = *n + 1;
  }
  for (std::size_t n = from; n < to; ++n)
    ShowHistory(n, common::Decode<hobrin::HistoryRecord>(
                       all.subspan(n * hobrin::kHistoryRecordSize, hobrin::kHistoryRecordSize)));
  if (all.size() % hobrin::kHistoryRecordSize != 0)
    return Fail(name + " ends in a partial record of " + std::to_string(all.size() % hobrin::kHistoryRecordSize) +
                    " bytes",
                1);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramName("hobrin-dump");
  try {
    const int code = Dump(argc, argv);
    platform::Console::Instance().FlushOrStop();  // a listing that was not written is no success
    return code;
  } catch (const platform::RunFailure& stop) {
    return stop.Report();
  }
}
