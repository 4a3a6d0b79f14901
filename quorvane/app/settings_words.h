// The settings without the menu screen, for ssh and scripts: --settings
// shows FList.cnf's settings as stored, and --set NAME=VALUE (repeated for
// more) changes them as the configuration dialog would and saves them as it
// does. Each is a command of its own, as the first word.
#pragma once

namespace quorvane {

// The first word is exactly "--settings".
bool AskedToShowSettings(int argc, char** argv);
// Some word is exactly "--set": wherever it stands, it is not ignored.
bool AskedToSetSettings(int argc, char** argv);

// Writes every setting, one line each, on standard output and returns 0; 1
// with one line on standard error when FList.cnf cannot be opened. Other
// words are a UsageStop.
int ShowSettings(int argc, char** argv);
// Checks every NAME=VALUE first: a wrong one is a UsageStop naming the
// setting (exit code 64), and nothing is written. Then reads FList.cnf (a
// missing one starts from the all-zero settings, as the dialog does; one
// that is there but cannot be read stops the run before anything is
// written), puts the values in, saves it atomically and shows the settings
// as ShowSettings does.
int SetSettings(int argc, char** argv);

}  // namespace quorvane
