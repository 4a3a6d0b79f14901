// A JSON document written into a buffer, value by value: the writer places
// the commas, the line breaks and the indents itself, so no caller counts
// members. Texts are CP437 from the BBS's files, escaped by AppendJsonText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Where a container's members stand: each on a line of its own at
// `member_indent` spaces, and its closing bracket on a line at `end_indent`;
// or, with -1, all on the container's line, ", " between them.
struct JsonLayout {
  int member_indent = -1;
  int end_indent = -1;
};

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void OpenObject(JsonLayout layout = {});
  void OpenArray(JsonLayout layout = {});
  // Closes the container opened last: "{}" or "[]" when it has no members.
  void Close();
  // An object's member name; its value follows.
  void Key(std::string_view name);
  // The same, starting a line at `indent` spaces in a one-line object.
  void KeyOnNewLine(std::string_view name, int indent);

  void String(std::string_view cp437);
  void Number(std::int64_t n);
  void Bool(bool value);
  void Null();

 private:
  struct Level {
    char close;
    JsonLayout layout;
    bool any = false;
  };
  void Open(char open, char close, JsonLayout layout);
  void Separate(int line_indent);
  void BeforeValue();

  std::string& out_;
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace quorvane
