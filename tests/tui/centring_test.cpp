// Centring options place a view in the middle of its owner as it comes in.
#include <gtest/gtest.h>

#include <optional>

#include "tui/dialog.h"
#include "tui/group.h"

namespace {

struct CentreCase {
  tui::Rect owner;
  tui::Rect bounds;
  std::optional<std::uint16_t> options;  // none: as the dialog is made
  tui::Point expected;
};

class CentringTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentringTest, PlacedOnInsert) {
  const CentreCase& c = GetParam();
  tui::Group owner(c.owner);
  auto* d = owner.Make<tui::Dialog>(c.bounds, "");
  if (c.options) d->options = *c.options;
  std::unique_ptr<tui::View> again = owner.Remove(d);
  owner.Insert(std::move(again));
  EXPECT_EQ(d->Origin(), c.expected);
  EXPECT_EQ(d->Size(), c.bounds.b - c.bounds.a);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CentringTest,
    ::testing::Values(
        // An 80x23 desktop: 62x14 lands at (9,4), 43x11 at (18,6).
        CentreCase{{0, 1, 80, 24}, {0, 0, 62, 14}, 0x1343, {9, 4}},
        CentreCase{{0, 1, 80, 24}, {0, 0, 43, 11}, 0x1343, {18, 6}},
        // Odd leftovers round down.
        CentreCase{{0, 0, 81, 24}, {3, 3, 13, 8}, 0x1343, {35, 9}},
        // One direction only.
        CentreCase{{0, 0, 80, 23}, {2, 3, 12, 8}, tui::kDialogDefaultOptions | tui::kOfCenterX, {35, 3}},
        CentreCase{{0, 0, 80, 23}, {2, 3, 12, 8}, tui::kDialogDefaultOptions | tui::kOfCenterY, {2, 9}},
        CentreCase{{0, 0, 80, 23}, {2, 3, 12, 8}, tui::kDialogDefaultOptions, {2, 3}},
        // 0x1343 is the defaults with both centring flags.
        CentreCase{
            {0, 0, 80, 23}, {2, 3, 12, 8}, tui::kDialogDefaultOptions | tui::kOfCenterX | tui::kOfCenterY, {35, 9}},
        // A dialog as it is made stays where its bounds put it.
        CentreCase{{0, 0, 80, 23}, {2, 3, 12, 8}, std::nullopt, {2, 3}},
        // Wider than the owner: starts left of it.
        CentreCase{{0, 0, 40, 10}, {0, 0, 50, 4}, 0x1343, {-5, 3}}));

}  // namespace
