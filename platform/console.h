// The text console of our line-mode screens (banners, prompts, messages).
// On a terminal: ANSI clearing, cursor positions and the 16 PC text colours,
// and CP437 text shown as its glyphs on a UTF-8 terminal. Elsewhere (a pipe,
// a log file) only the text and the line ends are written, unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Console {
 public:
  static Console& Instance();

  bool IsTerminal() const { return terminal_; }

  void ClearScreen();
  void GotoXY(unsigned column, unsigned row);  // 1-based
  void ClearToEndOfLine();
  void TextColor(unsigned color);  // 0..15, PC order
  void Write(std::string_view cp437_text);
  void WriteLine(std::string_view cp437_text = {});
  void Flush();
  // Flush for a run whose output is its result (--help, a listing): output
  // that could not be written throws RunFailure (error 101), never exit 0.
  void FlushOrStop();

  // The ANSI sequences, for tests.
  static std::string ColorSequence(unsigned color);

 private:
  Console();
  void Emit(std::string_view bytes);

  bool terminal_ = false;
  bool utf8_ = false;
};

}  // namespace platform
