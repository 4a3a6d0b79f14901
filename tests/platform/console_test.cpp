#include "platform/console.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Console, PcColoursBecomeAnsiColours) {
  EXPECT_EQ(Console::ColorSequence(13), "\x1b[95m");  // light magenta
  EXPECT_EQ(Console::ColorSequence(7), "\x1b[37m");   // light grey
  EXPECT_EQ(Console::ColorSequence(1), "\x1b[34m");   // blue
  EXPECT_EQ(Console::ColorSequence(14), "\x1b[93m");  // yellow
}

TEST(ConsoleDeath, WithoutATerminalOnlyTextAndLineEndsPass) {
  // Run in a child whose standard output is a pipe read back by the parent.
  EXPECT_EXIT(
      {
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(9);
        ::dup2(fds[1], STDOUT_FILENO);
        auto& c = Console::Instance();
        c.ClearScreen();
        c.TextColor(13);
        c.GotoXY(15, 5);
        c.Write("Quorvane \xB3");
        c.ClearToEndOfLine();
        c.WriteLine();
        c.Flush();
        char buf[64] = {};
        const auto n = ::read(fds[0], buf, sizeof buf);
        std::fprintf(stderr, "[%.*s]", static_cast<int>(n), buf);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[Quorvane \xB3\n\\]");
}

}  // namespace
}  // namespace platform
