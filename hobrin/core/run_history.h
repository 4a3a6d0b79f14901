// The logon and logoff runs: the call into FrontDoor's inbound history and
// last-call record, carried between the two runs by the node's state file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "hobrin/core/run_mode.h"
#include "hobrin/core/settings_block.h"

namespace hobrin {

// How long a run waits for another node's run to finish with inbound.his
// before it gives up with a run-time error.
inline constexpr std::chrono::milliseconds kHistoryLockWait{15000};
// The wait a run uses: kHistoryLockWait, or a shorter one in milliseconds
// from BBS_TEST_LOCK_WAIT_MS, a setting for the tests of the bounded wait
// (they need not sit out the full wait). Never longer than kHistoryLockWait.
std::chrono::milliseconds HistoryLockWait();

// The history's record count, from its length: a partial last record is
// error 100 (thrown as platform::RunFailure), as counting record by record would find.
// With the file's descriptor the line also tells a text-mode transfer's damage.
std::int64_t CountHistoryRecords(std::int64_t byte_size, std::string_view file_name, int fd = -1);

// Throws platform::RunFailure on any failure; FrontDoor's files keep whole records.
void RunHistory(RunMode mode, std::string_view node_text, const SettingsBlock& settings);

}  // namespace hobrin
