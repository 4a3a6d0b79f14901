// Writes one output through the host layer, for tests that run it with host
// calls made to fail (tests/support/fault_inject):
//   replace NAME TEXT        ReplaceFileAtomically; prints "error=N reason=R"
//   replace-host PATH TEXT   ReplaceHostFileAtomically, the same
//   text NAME TEXT           a text output written and closed
//   text-unclosed NAME TEXT  the same left to its destructor, which abandons it
//   staged NAME TEXT...      text outputs staged together, closed, committed
//   staged-killed SIGNAL NAME TEXT   staged and written, then the signal
//                            (TERM, HUP or INT) before the commit
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "platform/text_file.h"

namespace {

std::span<const std::uint8_t> Bytes(const char* s) {
  return {reinterpret_cast<const std::uint8_t*>(s), std::strlen(s)};
}

int Report(const std::optional<platform::Failure>& r) {
  std::printf("error=%d reason=%s\n", r ? r->error : 0, r ? r->reason.c_str() : "");
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 4) return 64;
  const std::string op = argv[1];
  if (op == "replace") return Report(platform::ReplaceFileAtomically(argv[2], Bytes(argv[3])));
  if (op == "replace-host") return Report(platform::ReplaceHostFileAtomically(argv[2], Bytes(argv[3])));
  if (op == "text" || op == "text-unclosed") {
    platform::TextOutput out;
    out.Create(argv[2]);
    out.Write(argv[3]);
    if (op == "text") out.Close();
    return 0;
  }
  if (op == "staged") {
    platform::StagedOutputs batch;
    for (int i = 2; i + 1 < argc; i += 2) {
      platform::TextOutput out;
      out.CreateStaged(batch, argv[i]);
      out.Write(argv[i + 1]);
      out.Close();
    }
    if (auto failure = batch.Commit()) platform::RunError(std::move(*failure));
    return 0;
  }
  if (op == "staged-killed" && argc == 5) {
    const std::string name = argv[2];
    const int sig = name == "TERM" ? SIGTERM : name == "HUP" ? SIGHUP : name == "INT" ? SIGINT : 0;
    if (sig == 0) return 64;
    platform::StagedOutputs batch;
    platform::TextOutput out;
    out.CreateStaged(batch, argv[3]);
    out.Write(argv[4]);
    out.Close();
    ::raise(sig);
    return 0;  // not reached: the signal ends the probe
  }
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramName("output_probe");
  try {  // as our programs' mains do
    return Run(argc, argv);
  } catch (const platform::RunFailure& stop) {
    return stop.Report();
  }
}
