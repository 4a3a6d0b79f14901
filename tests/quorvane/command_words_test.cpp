// The export words as read from the command line, without a run: which file
// each word names, and which command lines are refused.
#include <gtest/gtest.h>

#include "quorvane/app/command_words.h"

namespace {

using quorvane::CommandWordsProblem;
using quorvane::ExportFiles;

// The views borrow from the strings in `words`, so those must outlive the call. Both tests pass
// GetParam()'s own strings, which live as long as the test.
std::variant<ExportFiles, CommandWordsProblem> Read(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  return quorvane::ReadExportWords(views);
}

// A row fills `files` by position: html, json, utf8_text, atom, page_title, page_url. An empty
// string there stands for a word that was not given, and {} expects all of them empty.
struct Accepted {
  std::vector<std::string> words;
  ExportFiles files;
};

class AcceptedWords : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedWords, NameTheirFiles) {
  const auto got = Read(GetParam().words);
  // Stops the test on a refusal, since std::get below would throw. The problem's text is only
  // fetched when the check fails, so a pass never asks the variant for the type it does not hold.
  ASSERT_TRUE(std::holds_alternative<ExportFiles>(got)) << std::get<CommandWordsProblem>(got).text;
  const ExportFiles& files = std::get<ExportFiles>(got);
  // Field by field, so that a failure names the field, and a value that lands in the wrong one
  // fails twice: once where it is missing and once where "" was expected.
  EXPECT_EQ(files.html, GetParam().files.html);
  EXPECT_EQ(files.json, GetParam().files.json);
  EXPECT_EQ(files.utf8_text, GetParam().files.utf8_text);
  EXPECT_EQ(files.atom, GetParam().files.atom);
  EXPECT_EQ(files.page_title, GetParam().files.page_title);
  EXPECT_EQ(files.page_url, GetParam().files.page_url);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedWords,
    ::testing::Values(Accepted{{"AUTO"}, {}}, Accepted{{}, {}},
                      Accepted{{"--html", "/srv/www/files.html", "AUTO"}, {"/srv/www/files.html", "", "", "", "", ""}},
                      Accepted{{"AUTO", "--json=feed.json"}, {"", "feed.json", "", "", "", ""}},
                      Accepted{{"--utf8", "a b.txt", "--json", "f", "--html=p"}, {"p", "f", "a b.txt", "", "", ""}},
                      // Not these words: ignored, as every unknown word is.
                      Accepted{{"--HTML", "x", "--htmlx=y", "-html", "z", "html"}, {}},
                      // The page's title is text, which may well be a file's name too.
                      Accepted{{"--html", "p.html", "--title", "p.html"}, {"p.html", "", "", "", "p.html", ""}},
                      Accepted{{"--title=The Board", "AUTO"}, {"", "", "", "", "The Board", ""}},
                      Accepted{{"--atom", "new.xml", "--page-url=https://bbs.example/files.html"},
                               {"", "", "", "new.xml", "", "https://bbs.example/files.html"}},
                      // A file that begins with a dash is still a file.
                      Accepted{{"--json", "-feed.json"}, {"", "-feed.json", "", "", "", ""}}));

// The parameter is the bare word list: the wording of the refusal is not compared, only that there
// is one.
class RefusedWords : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusedWords, SayWhy) {
  const auto got = Read(GetParam());
  ASSERT_TRUE(std::holds_alternative<CommandWordsProblem>(got));
  EXPECT_FALSE(std::get<CommandWordsProblem>(got).text.empty());
}

// A word without its value is refused even when more words follow: "auto" and "--utf8" are not
// taken as the file of --json, though "-feed.json" above is. Paths are compared by the file they
// lead to, with case ignored: "dir/../dir/same" comes down to "dir/same", which matches
// "dir/Same".
INSTANTIATE_TEST_SUITE_P(Table, RefusedWords,
                         ::testing::Values(std::vector<std::string>{"--html"},
                                           std::vector<std::string>{"--json", "auto"},
                                           std::vector<std::string>{"--json", "--utf8", "x"},
                                           std::vector<std::string>{"--html="},
                                           std::vector<std::string>{"--json", "a", "--json", "b"},
                                           std::vector<std::string>{"--json", "same", "--html=same"},
                                           std::vector<std::string>{"--json", "dir/Same", "--utf8", "dir/../dir/same"},
                                           std::vector<std::string>{"--title"}, std::vector<std::string>{"--title="},
                                           std::vector<std::string>{"--title", "a", "--title", "b"},
                                           std::vector<std::string>{"--atom", "f", "--html", "F"},
                                           // The feed's links never run a script or open a local file.
                                           std::vector<std::string>{"--page-url", "javascript:alert(1)"},
                                           std::vector<std::string>{"--page-url", "file:///etc/passwd"}));

}  // namespace
