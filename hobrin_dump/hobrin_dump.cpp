// Shows FrontDoor's files as Hobrin leaves them, in readable form:
//   hobrin-dump [--utf8 | --json] inbound.his [RECORD]   every record, or only RECORD (from 0)
//   hobrin-dump [--utf8 | --json] lastcall.fd            the first 84 bytes of the first record
// Names are shown as CP437 (as glyphs on a UTF-8 terminal), as UTF-8 with
// --utf8, or in one JSON document with --json; control bytes are escaped,
// since the files may be damaged.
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

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "common/package_info.h"
#include "common/record_layout.h"
#include "hobrin/core/history_records.h"
#include "hobrin_dump/dump_text.h"
#include "hobrin_dump/json_dump.h"
#include "platform/console.h"
#include "platform/runtime_error.h"

namespace {

constexpr const char* kUsage = "usage: hobrin-dump inbound.his [RECORD]   every history record, or only\n"
                               "                                          RECORD (counted from 0)\n"
                               "       hobrin-dump lastcall.fd            the part of the last-call record\n"
                               "                                          that Hobrin writes\n"
                               "       hobrin-dump --help | --version\n"
                               "Before the file: --utf8 shows the names in UTF-8 wherever the output goes\n"
                               "(a terminal gets them so by its locale), --json writes one JSON document.\n"
                               "See man hobrin-dump.\n";

// The lines go to the console, which shows CP437 as glyphs on a UTF-8
// terminal, or as UTF-8 wherever they go when that is asked for.
bool utf8_asked = false;

void Show(const std::string& line) {
  if (!utf8_asked) {
    platform::Console::Instance().WriteLine(line);
    return;
  }
  const std::string utf8 = common::Cp437TextToUtf8(line) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void Emit(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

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

struct Request {
  bool json = false;
  std::vector<std::string> words;  // the file, then the record number
};

std::optional<Request> ReadCommandLine(int argc, char** argv) {
  Request request;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view word = argv[i];
    if (word == "--utf8") utf8_asked = true;
    else if (word == "--json") request.json = true;
    else return std::nullopt;
  }
  for (; i < argc; ++i) request.words.emplace_back(argv[i]);
  if (request.words.empty() || request.words.size() > 2) return std::nullopt;
  return request;
}

int ShowLastCall(const std::string& name, std::span<const std::uint8_t> all, bool json) {
  if (all.size() < hobrin::kLastCallBlockSize) return Fail(name + " holds no record", 1);
  const auto b = common::Decode<hobrin::LastCallBlock>(all.first(hobrin::kLastCallBlockSize));
  if (json) {
    Emit(hobrin_dump::LastCallJson(name, b));
    return 0;
  }
  Show("last call");
  Show("  name            " + Quoted(b.CallerName.view()));
  Show("  from            " + Quoted(b.CallerCity.view()));
  Show(Format("  phone groups    %d, %d", b.PhoneGroupA, b.PhoneGroupB));
  Show(Format("  call time       %d seconds since 1970, ", b.CallTime) + hobrin_dump::LocalTimeText(b.CallTime));
  return 0;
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
  const auto request = ReadCommandLine(argc, argv);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& name = request->words[0];
  std::string reason;
  const auto bytes = ReadFile(name.c_str(), &reason);
  if (!bytes) return Fail("cannot read " + name + ": " + reason, 1);
  const std::span<const std::uint8_t> all(*bytes);
  if (name.size() >= 3 && (name.ends_with(".fd") || name.ends_with(".FD")))
    return ShowLastCall(name, all, request->json);
  const std::size_t count = all.size() / hobrin::kHistoryRecordSize;
  std::size_t from = 0, to = count;
  if (request->words.size() > 1) {
    const auto n = RecordNumber(request->words[1]);
    if (!n) return Fail("not a record number: " + request->words[1], 2);
    if (*n >= count) return Fail(name + " holds " + std::to_string(count) + " records, counted from 0", 1);
    from = *n;
    to = *n + 1;
  }
  std::vector<hobrin::HistoryRecord> records;
  for (std::size_t n = from; n < to; ++n)
    records.push_back(
        common::Decode<hobrin::HistoryRecord>(all.subspan(n * hobrin::kHistoryRecordSize, hobrin::kHistoryRecordSize)));
  const std::size_t partial = all.size() % hobrin::kHistoryRecordSize;
  if (request->json) Emit(hobrin_dump::HistoryJson(name, from, records, partial));
  else
    for (std::size_t i = 0; i < records.size(); ++i) ShowHistory(from + i, records[i]);
  if (partial != 0) return Fail(name + " ends in a partial record of " + std::to_string(partial) + " bytes", 1);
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
