// Telling a record file a text-mode transfer went through (every LF turned
// into CR LF) from one that is only cut short, or whole, or holds CR LF
// pairs of its own.
#include "platform/text_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/text_transfer_damage.h"

namespace {

std::string AsText(const std::string& bytes) { return testsupport::AsTextTransferred(bytes); }

struct TransferCase {
  const char* what;
  std::string bytes;
  std::size_t record_size;
  std::optional<std::int64_t> added;  // nothing: not such damage
};

class TextTransfer : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TextTransfer, IsToldFromOtherDamage) {
  const TransferCase& c = GetParam();
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "file", c.bytes);
  const int fd = ::open((dir / "file").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const auto damage = platform::LookForTextTransfer(fd, static_cast<std::int64_t>(c.bytes.size()), c.record_size);
  ::close(fd);
  ASSERT_EQ(damage.has_value(), c.added.has_value());
  if (damage) {
    EXPECT_EQ(damage->added, *c.added);
  }
}

const std::string kRecords = std::string("ab\ncd") + std::string(5, '\0') + "\n\n" + std::string(8, 'x');  // 2 of 10

// A file larger than one read, with its LF right where a read ends.
std::string LfAtTheReadsEnd() {
  std::string bytes(65535, 'x');
  bytes += '\n';
  bytes += std::string(100 - 65536 % 100, 'y');
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextTransfer,
    ::testing::Values(TransferCase{"transferred", AsText(kRecords), 10, 3},
                      TransferCase{"transferred_into_whole_records", AsText(std::string(10, '\n')), 10, 10},
                      TransferCase{"transferred_across_reads", AsText(LfAtTheReadsEnd()), 100, 1},
                      TransferCase{"sound", kRecords, 10, std::nullopt},
                      TransferCase{"cut_short", kRecords + "abc", 10, std::nullopt},
                      TransferCase{"cut_short_without_lf", std::string(13, 'x'), 10, std::nullopt},
                      TransferCase{"crlf_of_its_own_and_a_bare_lf", AsText(kRecords) + "\n", 10, std::nullopt},
                      TransferCase{"crlf_not_leaving_whole_records", AsText(kRecords) + "\r\n", 10, std::nullopt},
                      TransferCase{"empty", "", 10, std::nullopt}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
