// The calls a last-callers list shows, taken from the end of inbound.his:
// which records are calls Hobrin wrote, which are the mailer's own sessions,
// which calls are still on line, and which records are too damaged to show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hobrin/core/history_records.h"
#include "hobrin/core/node_state.h"
#include "hobrin_callers/history_tail.h"

namespace hobrin_callers {

enum class CallKind { kBbs, kMail };

struct Call {
  std::int64_t record = 0;
  CallKind kind = CallKind::kBbs;
  hobrin::HistoryRecord fields;  // as stored (CP437 texts)
  // The node's state file still names this record and the record still
  // holds what the logon wrote: its figures are not the call's yet.
  bool in_progress = false;
  // No state file names it, yet it holds figures only a logon writes: its
  // logoff never ran (a node that went down), or a node not named is on line.
  bool no_logoff = false;
  bool Uncorrected() const { return in_progress || no_logoff; }
};

// A record (or a state file) left out, and why, in a few plain words.
struct LeftOut {
  std::string what;  // "record 17", "the last 40 bytes", "node1/bbs1.inf"
  std::string why;
};

struct CallList {
  std::vector<Call> calls;  // newest first
  std::vector<LeftOut> left_out;
};

struct ListRequest {
  std::size_t count = 15;
  bool mail_sessions = true;  // false: the mailer's own sessions are left out
};

// Hobrin fills the address words around the phone groups with zeros and never
// writes a cost; the mailer's sessions carry a zone or a point, or a cost.
bool WrittenByHobrin(const hobrin::HistoryRecord& r);
// The figures a logon run writes before its logoff corrects them: all the
// caller's bytes so far, and 65536 less the logon's clock as the time.
bool HoldsLogonFigures(const hobrin::HistoryRecord& r, const hobrin::NodeState& state);
// A logon writes 65536 less its clock's low 16 bits as the time, and stamps
// the record a second or two later: the time and the stamp's count (in the TZ
// zone, as hobrin reads it) add up to 0, 1 or 2 modulo 65536. A finished call
// meets that by chance once in some 20,000.
bool LooksUncorrected(const hobrin::HistoryRecord& r);
// Why a record cannot be shown, or nothing when it is whole and readable.
std::optional<std::string> Damage(const RawRecord& raw, const hobrin::HistoryRecord& r);

// The calls still on line by the record each state file names.
using OpenCalls = std::map<std::int64_t, hobrin::NodeState>;

// Reads back from the end until `request.count` calls are found or the
// history's first record is reached. Throws platform::RunFailure when the
// file cannot be read.
CallList CollectCalls(const HistoryTail& tail, const ListRequest& request, const OpenCalls& open);

}  // namespace hobrin_callers
