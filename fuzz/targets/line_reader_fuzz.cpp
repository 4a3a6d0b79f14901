// The text line reader, lines and tokens, held against the plain model, and
// the same text handed over in small pieces reads the same (the reader's
// buffer refills at every piece). Lines never hold a line end or more than
// asked; the end is never reported while text remains.
#include <vector>

#include "common/line_reader.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/text_model.h"

namespace {

// Hands the text over in pieces of 1 to 8 bytes, by a pattern from the input.
class PiecewiseReader final : public common::LineReader {
 public:
  PiecewiseReader(std::string_view text, std::uint8_t pattern) : text_(text), pattern_(pattern) {}

 protected:
  std::size_t Fill(std::uint8_t* buf, std::size_t cap) override {
    const std::size_t piece = 1 + ((pattern_ >> (calls_++ % 6)) & 7);
    const std::size_t n = std::min({cap, piece, text_.size() - at_});
    std::copy_n(text_.data() + at_, n, buf);
    at_ += n;
    return n;
  }

 private:
  std::string_view text_;
  std::uint8_t pattern_;
  std::size_t at_ = 0, calls_ = 0;
};

template <class Reader>
std::vector<std::string> Lines(Reader& in, std::size_t max_chars) {
  std::vector<std::string> lines;
  while (!in.AtEnd()) {
    lines.push_back(in.ReadLine(max_chars));
    fuzz::Check(lines.size() <= 100000, "reading lines ends");
  }
  return lines;
}

template <class Reader>
std::vector<std::string> Tokens(Reader& in) {
  std::vector<std::string> tokens;
  while (auto t = in.ReadToken()) tokens.push_back(*t);
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t max_chars = data[0];
  const std::uint8_t pattern = data[1];
  const std::string_view text = fuzz::AsText(data + 2, size - 2);

  fuzz::TextModel model_lines(text);
  const auto expected = Lines(model_lines, max_chars);
  common::StringLineReader whole(text);
  const auto lines = Lines(whole, max_chars);
  fuzz::Check(lines == expected, "lines as the model reads them");
  for (const auto& line : lines) {
    fuzz::Check(line.size() <= max_chars, "a line keeps at most what was asked");
    fuzz::Check(line.find_first_of("\r\n\x1a") == std::string::npos, "a line holds no line end and no 1Ah");
  }
  PiecewiseReader pieces(text, pattern);
  fuzz::Check(Lines(pieces, max_chars) == expected, "lines read the same in small pieces");
  fuzz::Check(pieces.AtEnd() && pieces.ReadLine(10).empty() && !pieces.ReadToken(), "the end stays the end");

  fuzz::TextModel model_tokens(text);
  const auto expected_tokens = Tokens(model_tokens);
  common::StringLineReader whole_tokens(text);
  fuzz::Check(Tokens(whole_tokens) == expected_tokens, "tokens as the model reads them");
  PiecewiseReader token_pieces(text, pattern);
  fuzz::Check(Tokens(token_pieces) == expected_tokens, "tokens read the same in small pieces");
  for (const auto& t : expected_tokens) fuzz::Check(!t.empty(), "a token is never empty");
  return 0;
}
