// A run of a program's own start in a forked child, with a time limit; the
// parent learns how it ended. The child's coverage is handed back to the
// parent, so libFuzzer is guided by the program's code and not only by the
// harness.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace fuzz {

struct ChildEnd {
  bool exited = false;  // ended by returning from the body, as a main does
  int code = -1;        // its exit code
  bool timed_out = false;
  int signal = 0;          // the signal that ended it otherwise
  bool sanitizer = false;  // a sanitizer reported and ended it
  std::string out, err;    // what it wrote on standard output and error
};

// Runs `body` in a child whose current directory is `cwd`, with standard
// input from /dev/null; its return value is its exit code. The body calls a
// program's entry and reports a stop as that program's main does; a child
// that ends any other way (an exit() from deep inside, a signal) has not
// `exited`. Output goes to files in `log_dir`. The child is ended after
// `seconds`.
ChildEnd RunInChild(const std::filesystem::path& cwd, const std::filesystem::path& log_dir, unsigned seconds,
                    const std::function<int()>& body);

}  // namespace fuzz
