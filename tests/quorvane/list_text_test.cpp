#include <gtest/gtest.h>

#include "quorvane/core/file_list.h"
#include "quorvane/core/top_lists.h"
#include "tests/quorvane/expected_text.h"

namespace quorvane {
namespace {

using expected::Sp;

AreaRecord Area(const std::string& name, std::uint8_t level) {
  AreaRecord a;
  a.AreaName = name;
  a.SecurityLevel = level;
  return a;
}

TEST(AreaHeader, FieldsAlignAsTheBoxWants) {
  EXPECT_EQ(AreaHeaderText(Area("Utilities", 5), 3, 1),
            expected::AreaBox("Utilities" + Sp(31), "  5", "    3", "1   "));
  EXPECT_EQ(AreaHeaderText(Area("", 255), 0, 0), expected::AreaBox(Sp(40), "255", "    0", "0   "));
  EXPECT_EQ(AreaHeaderText(Area(std::string(39, 'N'), 0), 32767, 9999),
            expected::AreaBox(std::string(39, 'N') + " ", "  0", "32767", "9999"));
}

TEST(AreaHeader, WideKbFigureTakesColumnsFromTheSpacesAfterIt) {
  const std::string box = AreaHeaderText(Area("Big", 1), 12, 123456);
  EXPECT_EQ(box, expected::AreaBox("Big" + Sp(37), "  1", "   12", "123456", 10));
  // Every box line stays 79 characters wide.
  for (std::size_t start = 0, end; (end = box.find("\r\n", start)) != std::string::npos && end > start; start = end + 2)
    EXPECT_EQ(end - start, 79u);
}

struct LineCase {
  const char* name;
  std::uint16_t blocks;
  std::int16_t downloads;
  const char* description;
  bool is_new;
  const char* line;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class FileLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(FileLineCases, FormatsNameSizeCountAndDescription) {
  const LineCase& c = GetParam();
  DirEntry e;
  e.FileName = c.name;
  e.SizeBlocks = c.blocks;
  e.Description = c.description;
  EXPECT_EQ(FileLineText(e, ListedDownloads(c.downloads), c.is_new), std::string(c.line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FileLineCases,
    ::testing::Values(LineCase{"TWELVE12.ZIP", 1, 7, "One block", false, " TWELVE12.ZIP      128 [007] One block"},
                      LineCase{"A.ZIP", 65535, 42, "Largest", true, "*A.ZIP  8388480 [042] Largest"},
                      LineCase{"B.ZIP", 0, 255, "", false, " B.ZIP        0 [255] "},
                      LineCase{"C.ZIP", 2, 256, "At the limit", false, " C.ZIP      256 [000] At the limit"},
                      LineCase{"D.ZIP", 2, 1000, "Far past it", false, " D.ZIP      256 [000] Far past it"},
                      LineCase{"E.ZIP", 2, -3, "Negative", false, " E.ZIP      256 [000] Negative"},
                      LineCase{"F.ZIP", 2, 0, "123456789012345678901234567890123456789012345678901234567890", false,
                               " F.ZIP      256 [000] 12345678901234567890123456789012345678901234567890"}));

TEST(Footer, TwoLines) { EXPECT_EQ(ListFooterText(), expected::Footer()); }

}  // namespace
}  // namespace quorvane
