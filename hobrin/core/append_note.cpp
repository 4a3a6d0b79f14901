#include "hobrin/core/append_note.h"

#include <charconv>

#include "common/line_reader.h"
#include "platform/atomic_file.h"
#include "platform/host_open.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace hobrin {
namespace {

constexpr std::string_view kFirstLine = "hobrin: the record being appended to inbound.his";
constexpr std::size_t kMostNoteBytes = 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string AppendNoteName(std::string_view fd_path) { return std::string(fd_path) + "hobrin.int"; }

std::string AppendNoteText(const AppendNote& note) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const std::uint8_t b : note.record) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return std::string(kFirstLine) + "\r\n" + std::to_string(note.length) + "\r\n" + hex + "\r\n";
}

std::optional<AppendNote> ParseAppendNote(std::string_view text) {
  common::StringLineReader in(text);
  if (in.ReadLine(kMostNoteBytes) != kFirstLine) return std::nullopt;
  const std::string length = in.ReadLine(kMostNoteBytes);
  const std::string hex = in.ReadLine(kMostNoteBytes);
  AppendNote note;
  const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), note.length);
  if (ec != std::errc() || end != length.data() + length.size() || note.length < 0) return std::nullopt;
  if (hex.size() != 2 * kHistoryRecordSize) return std::nullopt;
  for (std::size_t i = 0; i < kHistoryRecordSize; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    note.record[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return note;
}

void WriteAppendNote(const std::string& note_name, const AppendNote& note) {
  const std::string text = AppendNoteText(note);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  platform::RecordFile file;
  std::optional<platform::Failure> failure = file.TryOpen(note_name, text.size());
  if (failure && failure->error == platform::dos_error::kFileNotFound) {
    // The first note of an installation makes the file, whole; every later
    // one is written into it, so the user of the runs needs leave to write
    // that file alone, not FrontDoor's folder.
    failure = platform::ReplaceFileAtomically(note_name, bytes);
    if (!failure) return;
  } else if (!failure) {
    // The note is on the disk before the append begins, so a crash that
    // cuts this write short comes with no appended bytes for it to match.
    failure = file.TryWrite(bytes);
    if (!failure) failure = file.TryTruncate(static_cast<std::int64_t>(text.size()));
    if (!failure) failure = file.TrySync();
  }
  if (failure) {
    failure->reason += "; nothing was written to FrontDoor's files (the note lets a run after a power cut mend a "
                       "record cut short; let the BBS's user read and write " +
                       note_name + ", or create it in FrontDoor's folder)";
    platform::RunError(std::move(*failure));
  }
}

std::optional<platform::Failure> AppendNoteRefusal(const std::string& note_name) {
  if (auto refused = platform::ReadWriteRefusal(note_name)) return refused;
  // Writable where it is, or (not there yet) made in FrontDoor's folder.
  return platform::CreateRefusal(note_name);
}

std::optional<AppendNote> ReadAppendNote(const std::string& note_name) {
  platform::TextInput in;
  if (in.TryOpen(note_name)) return std::nullopt;
  in.LimitTo(kMostNoteBytes, "it is larger than a note of this program");
  std::string text;
  for (int line = 0; line < 3 && !in.AtEnd(); ++line) text += in.ReadLine(kMostNoteBytes) + "\r\n";
  in.Close();
  return ParseAppendNote(text);
}

void RemoveAppendNote(const std::string& note_name) {
  platform::RecordFile file;
  if (file.TryOpen(note_name, 1)) return;
  // An empty note notes nothing; one left as it was matches nothing once
  // the history holds the record whole.
  if (!file.TryTruncate(0)) (void)file.TrySync();
}

std::optional<std::int64_t> OwnTornTail(const AppendNote& note, std::int64_t size, std::span<const std::uint8_t> tail) {
  const auto record = static_cast<std::int64_t>(kHistoryRecordSize);
  if (size <= note.length || size >= note.length + record) return std::nullopt;
  if (note.length % record != 0) return std::nullopt;
  const std::int64_t cut = size - note.length;
  if (static_cast<std::int64_t>(tail.size()) != cut) return std::nullopt;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (tail[i] != note.record[i] && tail[i] != 0) return std::nullopt;
  return cut;
}

}  // namespace hobrin
