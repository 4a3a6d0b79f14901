// Record files damaged by a text-mode transfer: an FTP client (or a copy
// tool) in text mode turns every LF byte into CR LF, so a file of binary
// records grows by one byte for each LF it held, and every record after the
// first LF is shifted and garbled. Both checks recognise it and say so once
// a file, instead of one finding for each garbled record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/finding.h"

namespace platform {

struct TextTransferDamage {
  std::int64_t added = 0;  // CR bytes the transfer put in, one before each LF
};

// Whether the `size` bytes read through `fd` (pread: its position is left
// as it is) look so: CR LF pairs and no LF without a CR before it, and
// taking one CR out of each pair leaves whole records of `record_size`.
std::optional<TextTransferDamage> LookForTextTransfer(int fd, std::int64_t size, std::size_t record_size);

// For a run's line about a record cut short: "; it went through a
// text-mode transfer ...: transfer it again in binary mode ..." when the
// file looks so, else nothing.
std::string TextTransferHint(int fd, std::int64_t size, std::size_t record_size);

// The one finding for such a file, in place of the findings made from
// `first` on (its garbled records'), which it explains; `why` says what a
// run does with it. An error when a run stops on it, or when one of those it
// replaces was an error; else a warning.
void SayTextTransfer(Findings& out, std::size_t first, const std::string& where, const TextTransferDamage& damage,
                     bool run_stops, const std::string& why);

}  // namespace platform
