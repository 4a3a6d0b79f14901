// The three ways the program is started. The command line decides which
// (hobrin/app/command_line.h); the history run takes the call's two.
#pragma once

namespace hobrin {

enum class RunMode { Configure, Logon, Logoff };

}  // namespace hobrin
