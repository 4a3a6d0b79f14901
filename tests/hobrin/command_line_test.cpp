#include "hobrin/app/command_line.h"

#include <gtest/gtest.h>

#include "hobrin/app/configuration.h"

namespace {

using hobrin::RunMode;

struct WordsCase {
  std::vector<std::string> words;
  RunMode mode;
  std::string node_text;
};

class CommandLineTable : public ::testing::TestWithParam<WordsCase> {};

TEST_P(CommandLineTable, OnlyTheSecondCharacterOfTheFirstWordDecides) {
  const auto line = hobrin::ReadCommandLine(GetParam().words);
  EXPECT_EQ(line.mode, GetParam().mode);
  EXPECT_EQ(line.node_text, GetParam().node_text);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTable,
    ::testing::Values(WordsCase{{"/O", "3"}, RunMode::Logon, "3"}, WordsCase{{"3"}, RunMode::Logoff, "3"},
                      WordsCase{{"12"}, RunMode::Logoff, "12"}, WordsCase{{"/c"}, RunMode::Configure, ""},
                      WordsCase{{"/o", "7"}, RunMode::Logon, "7"}, WordsCase{{"-C", "9"}, RunMode::Configure, ""},
                      WordsCase{{"xo", "5", "more"}, RunMode::Logon, "5"}, WordsCase{{}, RunMode::Logoff, ""},
                      WordsCase{{"/O"}, RunMode::Logon, ""}, WordsCase{{"/"}, RunMode::Logoff, "/"},
                      WordsCase{{"C"}, RunMode::Logoff, "C"}, WordsCase{{"1C"}, RunMode::Configure, ""},
                      WordsCase{{"/X", "4"}, RunMode::Logoff, "/X"},
                      WordsCase{{"/O", std::string(300, '7')}, RunMode::Logon, std::string(255, '7')}));

struct PathCase {
  std::string typed, fallback, stored;
};

class CleanPathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(CleanPathTable, GivesThePathToStore) {
  EXPECT_EQ(hobrin::CleanPath(GetParam().typed, GetParam().fallback), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Paths, CleanPathTable,
                         ::testing::Values(PathCase{"", "c:\\fd\\", "C:\\FD\\"}, PathCase{"", "c:\\bbs\\", "C:\\BBS\\"},
                                           PathCase{"d:\\mail\\fd", "c:\\fd\\", "D:\\MAIL\\FD\\"},
                                           PathCase{"c:\\fd\\", "c:\\fd\\", "C:\\FD\\"},
                                           PathCase{"e : \\ f d \\  ", "c:\\fd\\", "E:\\FD\\"},
                                           PathCase{"    ", "c:\\fd\\", "\\"},
                                           PathCase{"\\\\server/share", "c:\\fd\\", "\\\\SERVER/SHARE\\"},
                                           PathCase{"c:\\\x82t\x82", "c:\\fd\\", "C:\\\x82T\x82\\"},
                                           PathCase{"z:", "c:\\fd\\", "Z:\\"}));

}  // namespace
