/*
 * Recognises the damage from the file's bytes and length alone, with no look at what the records
 * mean, then words it either as a tail for another message or as one finding.
 */
#include "platform/text_transfer.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

std::optional<TextTransferDamage> LookForTextTransfer(int fd, std::int64_t size, std::size_t record_size) {
  std::array<char, 65536> chunk{};
  std::int64_t pairs = 0;
  // Kept across reads, so a CR ending one chunk still pairs with an LF opening the next; starting
  // at 0 makes an LF at offset 0 rule the damage out.
  char before = 0;  // the byte before the chunk
  for (std::int64_t at = 0; at < size;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;  // unreadable or shorter than it said: nothing to tell
    for (ssize_t i = 0; i < got; ++i) {
      const char c = chunk[static_cast<std::size_t>(i)];
      if (c == '\n') {
        if (before != '\r') return std::nullopt;  // an LF the transfer would have given a CR
        ++pairs;
      }
      before = c;
    }
    at += got;
  }
  // With 128-byte records, 10 records holding 3 LFs arrive as 1283 bytes, and 1283 - 3 divides
  // evenly. `record_size` must not be 0, as it is the divisor.
  if (pairs == 0 || (size - pairs) % static_cast<std::int64_t>(record_size) != 0) return std::nullopt;
  return TextTransferDamage{pairs};
}

std::string TextTransferHint(int fd, std::int64_t size, std::size_t record_size) {
  if (!LookForTextTransfer(fd, size, record_size)) return {};
  return "; it went through a text-mode transfer (every LF turned into CR LF): transfer it again in binary mode, or "
         "restore it from a backup";
}

void SayTextTransfer(Findings& out, std::size_t first, const std::string& where, const TextTransferDamage& damage,
                     bool run_stops, const std::string& why) {
  // Taken back before the new finding is added, which would otherwise fall in the same range.
  const bool was_error = out.TakeBackFrom(first);
  const std::string what = "went through a text-mode transfer: the " + Counted(damage.added, "LF byte") + " it held " +
                           (damage.added == 1 ? "was" : "were each") +
                           " turned into CR LF, so every record from the first of them on is shifted and garbled";
  const std::string fix = "transfer it again in binary mode, or restore it from a backup";
  if (run_stops || was_error) out.Error("text transfer", where, what, why, fix);
  else out.Warning("text transfer", where, what, why, fix);
}

}  // namespace platform
