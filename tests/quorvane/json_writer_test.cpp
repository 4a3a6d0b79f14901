// The JSON writer places every comma, line break and indent itself: each
// row builds a small document through it and reads back the exact text.
// It also keeps its own buffer: the room it makes for a string, and the
// buffer grown and emptied within one document.
#include "quorvane/core/json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using quorvane::JsonLayout;
using quorvane::JsonWriter;

struct WriterCase {
  const char* what;
  std::function<void(JsonWriter&)> build;
  std::string text;
};

class JsonWriterText : public ::testing::TestWithParam<WriterCase> {};

TEST_P(JsonWriterText, PlacesItsOwnSeparators) {
  JsonWriter json;
  GetParam().build(json);
  EXPECT_EQ(json.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JsonWriterText,
    ::testing::Values(WriterCase{"empty_containers_in_either_layout",
                                 [](JsonWriter& j) {
                                   j.OpenArray(JsonLayout{2, 0});
                                   j.OpenObject();
                                   j.Close();
                                   j.OpenArray(JsonLayout{4, 2});
                                   j.Close();
                                   j.Close();
                                 },
                                 "[\n  {},\n  []\n]"},
                      WriterCase{"one_line_object_between_its_members",
                                 [](JsonWriter& j) {
                                   j.OpenObject();
                                   j.Key("a");
                                   j.Number(-1);
                                   j.Key("b");
                                   j.Bool(true);
                                   j.Key("c");
                                   j.Null();
                                   j.Key("d");
                                   j.String("x\"y");
                                   j.Close();
                                 },
                                 "{\"a\": -1, \"b\": true, \"c\": null, \"d\": \"x\\\"y\"}"},
                      // The areas' form: a comma between every two objects of a list on
                      // lines, none after the last.
                      WriterCase{"a_list_of_objects_on_lines",
                                 [](JsonWriter& j) {
                                   j.OpenArray(JsonLayout{4, 2});
                                   for (int n = 1; n <= 3; ++n) {
                                     j.OpenObject();
                                     j.Key("number");
                                     j.Number(n);
                                     j.Close();
                                   }
                                   j.Close();
                                 },
                                 "[\n    {\"number\": 1},\n    {\"number\": 2},\n    {\"number\": 3}\n  ]"},
                      WriterCase{"a_member_on_a_line_of_its_own",
                                 [](JsonWriter& j) {
                                   j.OpenObject();
                                   j.Key("kb");
                                   j.Number(0);
                                   j.KeyOnNewLine("files", 5);
                                   j.OpenArray(JsonLayout{6, 5});
                                   j.String("A");
                                   j.String("B");
                                   j.Close();
                                   j.Close();
                                 },
                                 "{\"kb\": 0,\n     \"files\": [\n      \"A\",\n      \"B\"\n     ]}"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// The writer makes room for a string before converting it, as much as its
// codes can become: 1Ch becomes the most in JSON (its caret form with the
// backslash escaped). A fresh writer's buffer is just that room, so a bound
// too small writes past it (the sanitizer build reports it) or cuts the text.
TEST(JsonWriterRoom, StringsOfTheLongestCodesFillTheirRoomExactly) {
  for (const std::size_t codes : {0, 1, 7, 8, 9, 16, 17, 25, 64, 5000}) {
    JsonWriter json;
    json.String(std::string(codes, '\x1c'));
    std::string expected = "\"";
    for (std::size_t i = 0; i < codes; ++i) expected += "^\\\\";
    expected += '"';
    EXPECT_EQ(json.Text(), expected) << codes << " codes";
  }
}

// The buffer grows as the document does and is emptied as its owner takes
// the text out; the separators go on as if it were one text.
TEST(JsonWriterRoom, GrowsAndHandsOutItsTextInPiecesOfOneDocument) {
  JsonWriter json;
  std::string taken, expected = "[";
  json.OpenArray();
  for (int n = 0; n < 20000; ++n) {
    json.Number(n);
    expected += (n == 0 ? "" : ", ") + std::to_string(n);
    if (n % 4096 == 0) {
      taken += json.Text();
      json.TakeText();
    }
  }
  json.Close();
  taken += json.Text();
  EXPECT_EQ(taken, expected + "]");
}

}  // namespace
