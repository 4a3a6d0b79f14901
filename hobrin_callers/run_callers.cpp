/*
 * Runs the whole program from its command words to its exit code. ParseOptions and OutputClash
 * settle what is wanted and refuse bad requests before any state file or history record is read.
 * RunCallers then gathers the open calls, collects the list, renders each output from that one
 * list and commits the outputs as a single batch. A bad command line travels as a refusal text and
 * ends in kUsageExitCode, while failures of files are thrown as platform::RunFailure and reported
 * by main.
 */
#include "hobrin_callers/run_callers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/escaped_text.h"
#include "common/numbers.h"
#include "common/package_info.h"
#include "hobrin_callers/callers_json.h"
#include "hobrin_callers/callers_page.h"
#include "hobrin_callers/history_tail.h"
#include "hobrin_callers/open_calls.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "platform/text_file.h"

namespace hobrin_callers {
namespace {

// The limits and defaults are written out here by hand; a change to Count or to the defaults in
// CallersOptions has to be made in this text too.
constexpr const char* kUsage = "usage: hobrin-callers [OPTION]... INBOUND.HIS\n"
                               "Writes the last callers of the board, newest first, as bulletins for the BBS\n"
                               "(CALLERS.MSG and CALLERS.CLR in the current folder) and on request as a web\n"
                               "page and a JSON document. inbound.his is only read.\n"
                               "  -n, --count=N    how many calls (1 to 999; 15 unless given)\n"
                               "  --msg=FILE       the plain bulletin (CALLERS.MSG unless given)\n"
                               "  --clr=FILE       the ANSI-colour bulletin (CALLERS.CLR unless given)\n"
                               "  --html=FILE      also the web page\n"
                               "  --json=FILE      also the JSON document\n"
                               "  --node=FOLDER    a folder a node runs hobrin in, whose bbs<node>.inf tells\n"
                               "                   which call is still on line (once for each node)\n"
                               "  --no-place       leave the callers' places out\n"
                               "  --bbs-only       leave FrontDoor's own mail sessions out\n"
                               "  --help, --version\n"
                               "See man hobrin-callers.\n";

// At most three digits are taken, so the sum cannot overflow. Leading zeros are allowed, 007 being
// 7, while 000, +5 and 1000 are refused.
std::optional<std::size_t> Count(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::size_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (n == 0 || n > kMostCalls) return std::nullopt;
  return n;
}

// "--word=VALUE" or "--word VALUE"; `i` moves past what was taken.
std::optional<std::string> Value(const std::vector<std::string>& words, std::size_t& i, const std::string& word,
                                 bool& matched) {
  const std::string& w = words[i];
  // An empty result has two meanings, and matched tells them apart: false when the word is some
  // other option, true when it is this one with its value missing.
  matched = false;
  if (w.starts_with(word + "=")) {
    matched = true;
    return w.substr(word.size() + 1);
  }
  if (w != word) return std::nullopt;
  matched = true;
  // The next word is taken whatever it looks like, so in "--msg --clr" the second word becomes the
  // file name.
  if (i + 1 >= words.size()) return std::nullopt;
  return words[++i];
}

// True means the word was one of these options, even if its value was bad and refusal is now set;
// only false lets ParseOptions call it unknown. A repeated option replaces its earlier value,
// except --node, which adds a folder each time.
bool TakeValueOption(const std::vector<std::string>& words, std::size_t& i, CallersOptions& o, std::string& refusal) {
  struct Named {
    const char* word;
    std::string* target;
  };
  std::string count_text, node;
  const Named named[] = {{"--count", &count_text}, {"-n", &count_text}, {"--msg", &o.msg}, {"--clr", &o.clr},
                         {"--html", &o.html},      {"--json", &o.json}, {"--node", &node}};
  for (const Named& n : named) {
    bool matched = false;
    const auto value = Value(words, i, n.word, matched);
    if (!matched) continue;
    if (!value || value->empty()) {
      refusal = std::string(n.word) + " needs a value";
      return true;
    }
    *n.target = *value;
    // Both spellings of the count share this target, so comparing the pointer checks either of
    // them.
    if (n.target == &count_text) {
      const auto c = Count(count_text);
      if (!c) refusal = "the count '" + count_text + "' is not a number from 1 to 999";
      else o.count = *c;
    }
    if (n.target == &node) o.node_folders.push_back(node);
    return true;
  }
  return false;
}

std::string Shown(const std::string& text) { return common::EscapeControlBytes(text); }

// The text is only staged here; it takes the place of the old file when RunCallers commits the
// batch.
void WriteOutput(platform::StagedOutputs& batch, const std::string& path, const std::string& text) {
  platform::TextOutput out;
  out.CreateStagedHost(batch, path);
  out.Write(text);
  out.Close();
}

// The same file by its resolved path, or by identity when both exist (a hard
// link, a path through a symbolic link).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // This comparison needs files that exist, and an output may not have been made yet; then the
  // resolved paths below decide.
  if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
  const auto ca = std::filesystem::weakly_canonical(a, ec);
  // A path that cannot be resolved counts as a different file.
  if (ec) return false;
  const auto cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

}  // namespace

// Gives the text of the refusal, or an empty string when every output has a file of its own and
// none is the history.
std::string OutputClash(const CallersOptions& o) {
  struct Named {
    const char* word;
    const std::string* path;
  };
  std::vector<Named> outputs = {{"--msg", &o.msg}, {"--clr", &o.clr}};
  if (!o.html.empty()) outputs.push_back({"--html", &o.html});
  if (!o.json.empty()) outputs.push_back({"--json", &o.json});
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // An output over the history would replace FrontDoor's file.
    if (SameFile(*outputs[i].path, o.history)) return std::string(outputs[i].word) + " names the history file itself";
    // Comparing only with earlier entries tests each pair once and names the two options in the
    // order of the table above.
    for (std::size_t j = 0; j < i; ++j)
      if (SameFile(*outputs[i].path, *outputs[j].path))
        return std::string(outputs[j].word) + " and " + outputs[i].word + " name the same file";
  }
  return "";
}

std::optional<CallersOptions> ParseOptions(const std::vector<std::string>& words, std::string& refusal) {
  CallersOptions o;
  bool only_names = false;
  // The loop stops at the first refusal, so a later word cannot overwrite its message.
  // TakeValueOption may move i past a value, which is then not read as a word of its own.
  for (std::size_t i = 0; i < words.size() && refusal.empty(); ++i) {
    const std::string& w = words[i];
    // A lone "-" is a file name here, not standard input; a history whose name begins with a dash
    // needs "--" before it.
    if (only_names || w.empty() || w[0] != '-' || w == "-") {
      if (!o.history.empty()) refusal = "one history file only, not also '" + w + "'";
      o.history = w;
    } else if (w == "--") {
      only_names = true;
    } else if (w == "--help" || w == "-h") {
      o.help = true;
    } else if (w == "--version") {
      o.version = true;
    } else if (w == "--no-place") {
      o.places = false;
    } else if (w == "--bbs-only") {
      o.mail_sessions = false;
    } else if (!TakeValueOption(words, i, o, refusal)) {
      refusal = "unknown option '" + w + "'";
    }
  }
  // Help and version need no history file, but they are honoured only if the rest of the line is
  // valid: "--help --bogus" is refused.
  if (refusal.empty() && !o.help && !o.version && o.history.empty()) refusal = "name the history file (inbound.his)";
  if (!refusal.empty()) return std::nullopt;
  return o;
}

// With 7 entries the line counts 7, names the first five and ends with "and 2 more". RunCallers
// puts the history's own entries before those of the state files, so the history's are named
// first.
std::string LeftOutLine(const std::string& history, const std::vector<LeftOut>& left_out) {
  if (left_out.empty()) return "";
  constexpr std::size_t kNamed = 5;  // one line, however damaged the file
  std::string line = platform::ProgramName() + ": left out of the list " +
                     common::Decimal(static_cast<std::int64_t>(left_out.size())) + " of " + Shown(history) +
                     " and the state files: ";
  for (std::size_t i = 0; i < left_out.size() && i < kNamed; ++i) {
    if (i != 0) line += "; ";
    line += Shown(left_out[i].what) + " (" + Shown(left_out[i].why) + ")";
  }
  if (left_out.size() > kNamed)
    line += "; and " + common::Decimal(static_cast<std::int64_t>(left_out.size() - kNamed)) + " more";
  line += ". The rest is listed; hobrin-dump shows a record in full.";
  return line;
}

int RunCallers(const std::vector<std::string>& words) {
  std::string refusal;
  const auto options = ParseOptions(words, refusal);
  // ParseOptions has already filled refusal when it returns nothing, so the clash test must not
  // run then and clear it.
  if (options && !options->help && !options->version) refusal = OutputClash(*options);
  if (!options || !refusal.empty()) {
    std::fprintf(stderr, "%s: %s (see --help)\n", platform::ProgramName().c_str(), Shown(refusal).c_str());
    return kUsageExitCode;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("hobrin-callers (%.*s %.*s)\n", static_cast<int>(common::kPackageName.size()),
                common::kPackageName.data(), static_cast<int>(common::kPackageVersion.size()),
                common::kPackageVersion.data());
    return 0;
  }
  std::vector<LeftOut> state_notes;
  // The state files must be read before the history. If a caller logs off in between, the record
  // no longer matches the logon's figures and the call is listed as finished; the other way round,
  // the old figures would meet no state file and the call would be marked as not logged off.
  const OpenCalls open = ReadOpenCalls(options->node_folders, state_notes);
  const HistoryTail tail(options->history);
  CallList list = CollectCalls(tail, {options->count, options->mail_sessions}, open);
  list.left_out.insert(list.left_out.end(), state_notes.begin(), state_notes.end());
  const ShowRequest show{options->count, options->places};

  platform::StagedOutputs batch;
  WriteOutput(batch, options->msg, CallersMsgText(list, show));
  WriteOutput(batch, options->clr, CallersClrText(list, show));
  if (!options->html.empty()) WriteOutput(batch, options->html, CallersPage(list, show));
  if (!options->json.empty()) WriteOutput(batch, options->json, CallersJson(list, show));
  // Nothing is published until every output has been written, so a failure while rendering or
  // writing the last one leaves the earlier run's files in place.
  if (auto failure = batch.Commit()) platform::RunError(std::move(*failure));

  // Records left out are reported only after the outputs are in place, and they do not change the
  // exit code: a partly damaged history still counts as success.
  const std::string line = LeftOutLine(options->history, list.left_out);
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  return 0;
}

}  // namespace hobrin_callers
