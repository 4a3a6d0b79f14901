#include "common/line_reader.h"

#include <algorithm>
#include <cstring>

namespace common {
namespace {
constexpr int kEndOfFile = 0x1A;
constexpr int kCR = 0x0D;
constexpr int kLF = 0x0A;
}  // namespace

int LineReader::Peek() {
  if (ended_) return -1;
  if (pos_ == len_) {
    len_ = Fill(buf_, kBufferSize);
    pos_ = 0;
    if (len_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  const int c = buf_[pos_];
  if (c == kEndOfFile) {
    ended_ = true;
    return -1;
  }
  return c;
}

bool LineReader::AtEnd() { return Peek() < 0; }

void LineReader::ConsumeLineEnd() {
  const int c = Peek();
  if (c == kCR) {
    Advance();
    if (Peek() == kLF) Advance();
  } else if (c == kLF) {
    Advance();
  }
}

std::string LineReader::ReadLine(std::size_t max_chars) {
  std::string line;
  for (int c = Peek(); c >= 0 && c != kCR && c != kLF; c = Peek()) {
    if (line.size() < max_chars) line += static_cast<char>(c);
    Advance();
  }
  ConsumeLineEnd();
  return line;
}

void LineReader::SkipLine() { ReadLine(0); }

std::optional<std::string> LineReader::ReadToken() {
  int c = Peek();
  while (c >= 0 && c <= 32) {
    Advance();
    c = Peek();
  }
  if (c < 0) return std::nullopt;
  std::string token;
  while (c > 32) {
    token += static_cast<char>(c);
    Advance();
    c = Peek();
  }
  return token;
}

std::size_t StringLineReader::Fill(std::uint8_t* buf, std::size_t cap) {
  const std::size_t n = std::min(cap, text_.size() - offset_);
  std::memcpy(buf, text_.data() + offset_, n);
  offset_ += n;
  return n;
}

}  // namespace common
