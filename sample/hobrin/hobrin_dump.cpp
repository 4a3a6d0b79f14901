// Shows FrontDoor's files as Hobrin leaves them, in readable form:
//   hobrin-dump inbound.his [RECORD]   every record, or only RECORD
//   hobrin-dump lastcall.fd            the first 84 bytes of the first record
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/record_layout.h"
#include "hobrin/history_records.h"

namespace {

std::vector<std::uint8_t> ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "hobrin-dump: cannot read %s\n", name);
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ShowHistory(std::size_t n, const hobrin::HistoryRecord& r) {
  std::printf("record %zu\n", n);
  std::printf("  date, time      %04u-%02u-%02u %02u:%02u:%02u\n", r.Year, r.Month, r.Day, r.Hour, r.Minute,
              r.Second);
  std::printf("  address words   %u:%d/%d.%u   (a BBS call: 0:phone A/phone B.0)\n", r.Zone, r.PhoneGroupA,
              r.PhoneGroupB, r.Point);
  std::printf("  name            \"%s\"\n", r.CallerName.str().c_str());
  std::printf("  from            \"%s\"\n", r.CallerCity.str().c_str());
  std::printf("  online seconds  %u\n", r.OnlineSeconds);
  std::printf("  bytes up, down  %d, %d\n", r.BytesUp, r.BytesDown);
  std::printf("  cost            %u\n", r.Cost);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hobrin-dump inbound.his [RECORD] | hobrin-dump lastcall.fd\n");
    return 2;
  }
  const std::string name = argv[1];
  const auto bytes = ReadFile(argv[1]);
  const std::span<const std::uint8_t> all(bytes);
  if (name.size() >= 3 && name.substr(name.size() - 3) == ".fd") {
    if (all.size() < hobrin::kLastCallBlockSize) {
      std::fprintf(stderr, "hobrin-dump: %s holds no record\n", argv[1]);
      return 1;
    }
    const auto b = common::Decode<hobrin::LastCallBlock>(all.first(hobrin::kLastCallBlockSize));
    std::printf("last call\n");
    std::printf("  name            \"%s\"\n", b.CallerName.str().c_str());
    std::printf("  from            \"%s\"\n", b.CallerCity.str().c_str());
    std::printf("  phone groups    %d, %d\n", b.PhoneGroupA, b.PhoneGroupB);
    std::printf("  call time       %d seconds since 1970\n", b.CallTime);
    return 0;
  }
  const std::size_t count = all.size() / hobrin::kHistoryRecordSize;
  const bool one = argc > 2;
  const std::size_t first = one ? std::stoul(argv[2]) : 0;
  for (std::size_t n = first; n < (one ? std::min(first + 1, count) : count); ++n)
    ShowHistory(n, common::Decode<hobrin::HistoryRecord>(
                       all.subspan(n * hobrin::kHistoryRecordSize, hobrin::kHistoryRecordSize)));
  return 0;
}
