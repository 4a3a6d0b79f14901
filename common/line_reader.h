// Reading text files the way the BBS world writes them: lines end at CR,
// CR LF or a lone LF (files edited on POSIX hosts end lines with LF alone),
// the byte 1Ah ends the file, and a long line keeps its first characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

class LineReader {
 public:
  virtual ~LineReader() = default;

  // True at the physical end or when the next byte is 1Ah.
  bool AtEnd();
  // The next line without its end, cut to `max_chars`; the rest of the line
  // and its end are consumed. At the end of the text it returns "".
  std::string ReadLine(std::size_t max_chars);
  void SkipLine();
  // Skips bytes of code 32 and below (line ends included), then returns the
  // bytes up to the next such byte, which is left unread. Nothing at the end.
  std::optional<std::string> ReadToken();

 protected:
  // Fills `buf` with up to `cap` bytes; 0 means the physical end.
  virtual std::size_t Fill(std::uint8_t* buf, std::size_t cap) = 0;

 private:
  int Peek();
  void Advance() { ++pos_; }
  void ConsumeLineEnd();

  static constexpr std::size_t kBufferSize = 16384;
  std::uint8_t buf_[kBufferSize];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;
};

// A text held in memory, for parsing what is already read.
class StringLineReader final : public LineReader {
 public:
  explicit StringLineReader(std::string_view text) : text_(text) {}

 protected:
  std::size_t Fill(std::uint8_t* buf, std::size_t cap) override;

 private:
  std::string text_;
  std::size_t offset_ = 0;
};

}  // namespace common
