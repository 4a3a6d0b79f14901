#include "platform/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/cp437.h"
#include "common/pc_colors.h"
#include "platform/runtime_error.h"

namespace platform {

Console& Console::Instance() {
  static Console console;
  return console;
}

Console::Console() {
  terminal_ = ::isatty(STDOUT_FILENO) == 1;
  if (terminal_) {
    const char* locale = std::setlocale(LC_CTYPE, "");
    const char* codeset = locale ? nl_langinfo(CODESET) : nullptr;
    utf8_ = codeset && std::strcmp(codeset, "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
  }
  std::atexit([] { Console::Instance().Flush(); });
}

void Console::Emit(std::string_view bytes) {
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Console::ClearScreen() {
  if (terminal_) Emit("\x1b[2J\x1b[H");
}

void Console::GotoXY(unsigned column, unsigned row) {
  if (!terminal_) return;
  Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void Console::ClearToEndOfLine() {
  if (terminal_) Emit("\x1b[K");
}

std::string Console::ColorSequence(unsigned color) {
  const unsigned base = (color & 8) ? 90 : 30;
  return "\x1b[" + std::to_string(base + common::AnsiColorOf(color)) + "m";
}

void Console::TextColor(unsigned color) {
  if (terminal_) Emit(ColorSequence(color & 15));
}

void Console::Write(std::string_view cp437_text) {
  if (terminal_ && utf8_) Emit(common::Cp437TextToUtf8(cp437_text));
  else Emit(cp437_text);
}

void Console::WriteLine(std::string_view cp437_text) {
  Write(cp437_text);
  Emit("\n");
}

void Console::Flush() { std::fflush(stdout); }

void Console::FlushOrStop() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int err = errno;
    std::clearerr(stdout);
    RunError(dos_error::kDiskWrite, IoOperation::kWrite, "standard output", std::strerror(err));
  }
}

}  // namespace platform
