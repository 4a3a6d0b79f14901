// A JSON document written value by value into the writer's own buffer: the
// writer places the commas, the line breaks and the indents itself, so no
// caller counts members. Texts are CP437 from the BBS's files, escaped as
// AppendJsonText escapes them. The owner takes the text out as it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// Where a container's members stand: each on a line of its own at
// `member_indent` spaces, and its closing bracket on a line at `end_indent`;
// or, with -1, all on the container's line, ", " between them.
struct JsonLayout {
  int member_indent = -1;
  int end_indent = -1;
};

// An object's member name: the program's own, a literal, checked as the
// program is compiled to need no escape (printable ASCII, no quotation mark
// or backslash). The writer copies the literal itself, in a copy whose size
// the compiler knows. Not explicit: the literal stands for it in a call.
class JsonKey {
 public:
  template <std::size_t N>
  consteval JsonKey(const char (&name)[N]) : name_(name, N - 1) {
    for (const char c : name_)
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') throw "a member name is printable ASCII needing no escape";
  }
  std::string_view Name() const { return name_; }

 private:
  std::string_view name_;
};

// The members' punctuation and names are written inline, a few stores
// each: a file's object has nine of them.
class JsonWriter {
 public:
  JsonWriter() = default;
  // It points into its own buffer.
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void OpenObject(JsonLayout layout = {}) { Open('{', '}', layout); }
  void OpenArray(JsonLayout layout = {}) { Open('[', ']', layout); }
  // Closes the container opened last: "{}" or "[]" when it has no members.
  void Close();
  // An object's member name; its value follows.
  void Key(const JsonKey& name) { KeyOnNewLine(name, -1); }
  // The same, starting a line at `indent` spaces in a one-line object.
  void KeyOnNewLine(const JsonKey& name, int indent) {
    Separate(indent);
    constexpr std::string_view kAfterName = "\": ";
    const std::string_view text = name.Name();
    char* at = Room(1 + text.size() + kAfterName.size());
    *at++ = '"';
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    std::memcpy(at, kAfterName.data(), kAfterName.size());
    at_ = at + kAfterName.size();
    after_key_ = true;
  }

  void String(std::string_view cp437);
  // A string the program made of printable ASCII that needs no escape (its
  // figures, an ISO date), copied as it is.
  void PlainString(std::string_view ascii);
  void Number(std::int64_t n);
  void Bool(bool value);
  void Null();

  // The text written since the last TakeText, which the owner writes out.
  std::string_view Text() const { return {buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data())}; }
  // Forgets the text, keeping where the document stands and the buffer.
  void TakeText() { at_ = buffer_.data(); }

 private:
  struct Level {
    char close;
    JsonLayout layout;
    bool any = false;
  };
  void Open(char open, char close, JsonLayout layout);

  // Before a member of the innermost container: its comma after the first,
  // then its line (`line_indent`, or as the layout says) or a space.
  void Separate(int line_indent) {
    if (levels_.empty()) return;
    Level& level = levels_.back();
    const bool after_first = std::exchange(level.any, true);
    if (line_indent < 0) line_indent = level.layout.member_indent;
    if (line_indent >= 0) {
      if (after_first) Put(',');
      LineAt(line_indent);
    } else if (after_first) {
      char* at = Room(2);
      at[0] = ',';
      at[1] = ' ';
      at_ = at + 2;
    }
  }
  void BeforeValue() {
    // An object's value follows its name; an array's is a member itself.
    if (after_key_) after_key_ = false;
    else Separate(-1);
  }

  // Where `bytes` more bytes go: at_, the buffer grown first when it has not
  // the room. Each writer of a piece writes it there and moves at_ past it.
  char* Room(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes) Grow(bytes);
    return at_;
  }
  void Grow(std::size_t bytes);
  void Put(char c) {
    *Room(1) = c;
    ++at_;
  }
  void Put(std::string_view text);
  void LineAt(int indent);

  std::vector<char> buffer_;  // all of it room: its text is what lies before at_
  char* at_ = nullptr;
  char* end_ = nullptr;
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace quorvane
