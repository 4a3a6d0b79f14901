#include "quorvane/core/top_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

struct Ranked {
  std::string name;
  int downloads;
};

// The table the tests rank into, as a run's own.
TopTable table;

std::vector<Ranked> Filled() {
  std::vector<Ranked> out;
  for (const TopEntry& e : table.Filled()) out.push_back({e.Name.str(), e.Downloads});
  return out;
}

bool operator==(const Ranked& a, const Ranked& b) { return a.name == b.name && a.downloads == b.downloads; }

void RankAll(const std::vector<Ranked>& files) {
  ResetTopTable(table);
  for (const auto& f : files) RankFile(table, static_cast<std::int16_t>(f.downloads), f.name, "AREA");
}

TEST(TopTable, EqualCountsKeepListingOrder) {
  RankAll({{"A", 5}, {"B", 9}, {"C", 5}});
  EXPECT_EQ(Filled(), (std::vector<Ranked>{{"B", 9}, {"A", 5}, {"C", 5}}));
  EXPECT_EQ(table.filled, 3u);
  EXPECT_EQ(table[3].Name.view(), " ");
  EXPECT_EQ(table[3].Area.view(), " ");
  EXPECT_EQ(table[3].Downloads, 0);
}

TEST(TopTable, ZeroAndNegativeCountsNeverEnter) {
  RankAll({{"Z", 0}, {"N", -4}});
  EXPECT_TRUE(Filled().empty());
}

TEST(TopTable, FullTable) {
  std::vector<Ranked> eleven;
  eleven.reserve(11);
  for (int i = 0; i < 11; ++i) eleven.push_back({"F" + std::to_string(i), 4});
  RankAll(eleven);
  ASSERT_EQ(Filled().size(), 10u);
  EXPECT_EQ(Filled().back().name, "F9");  // the eleventh tie does not enter

  // A larger count goes first and the former slot 10 drops out.
  RankFile(table, 50, "BIG", "AREA");
  EXPECT_EQ(Filled().front(), (Ranked{"BIG", 50}));
  EXPECT_EQ(Filled().back(), (Ranked{"F8", 4}));

  // Beating only slot 10 replaces it without moving anything.
  RankAll({{"A", 9}, {"B", 9}, {"C", 9}, {"D", 9}, {"E", 9}, {"F", 9}, {"G", 9}, {"H", 9}, {"I", 9}, {"J", 3}});
  RankFile(table, 3, "TIE", "AREA");
  EXPECT_EQ(Filled().back(), (Ranked{"J", 3}));
  RankFile(table, 4, "K", "AREA");
  EXPECT_EQ(Filled().back(), (Ranked{"K", 4}));
  EXPECT_EQ(Filled()[8], (Ranked{"I", 9}));
}

TEST(TopTable, NamesAreCutToTheirFields) {
  ResetTopTable(table);
  RankFile(table, 1, "ABCDEFGHIJKLMN", "An area name of thirty-one chars");
  EXPECT_EQ(table[0].Name.view(), "ABCDEFGHIJKL");
  EXPECT_EQ(table[0].Area.view(), "An area name of thirty-one");
}

TEST(TopTable, AFileNamedOneSpaceCountsAsFilled) {
  RankAll({{"A", 5}, {" ", 9}, {"C", 3}});
  EXPECT_EQ(Filled(), (std::vector<Ranked>{{" ", 9}, {"A", 5}, {"C", 3}}));
  // And once the table is full of such names, it still drops from the bottom.
  std::vector<Ranked> spaces(10, Ranked{" ", 2});
  RankAll(spaces);
  RankFile(table, 8, "TOP", "AREA");
  ASSERT_EQ(Filled().size(), 10u);
  EXPECT_EQ(Filled().front(), (Ranked{"TOP", 8}));
  EXPECT_EQ(Filled().back(), (Ranked{" ", 2}));
}

}  // namespace
}  // namespace quorvane
