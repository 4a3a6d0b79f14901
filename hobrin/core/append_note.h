// The note a logon keeps beside inbound.his while it appends its record:
// until that record is on the disk, the file's length before the append and
// the record's bytes. After a power cut, the next run of any node finds the
// note and can tell a record of its own that reached the disk only in part
// (which it cuts off again) from bytes that another program wrote or some
// other damage (which it leaves, and which stop the run as before).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hobrin/core/history_records.h"
#include "platform/failure.h"

namespace hobrin {

struct AppendNote {
  std::int64_t length = 0;  // inbound.his's length in bytes before the append
  std::array<std::uint8_t, kHistoryRecordSize> record{};
};

// FdPath + "hobrin.int", beside inbound.his.
std::string AppendNoteName(std::string_view fd_path);

// The note as the file holds it: a first line naming what it is, the length
// and the record in hexadecimal, each line ended CR LF.
std::string AppendNoteText(const AppendNote& note);
// The note read back from its text; nothing for a text that is no note.
std::optional<AppendNote> ParseAppendNote(std::string_view text);

// Writes the note into its file beside inbound.his and waits until it is on
// the disk. The first note makes the file (a new file renamed into place:
// never half a note); every later one is written into it, so a run needs
// leave to read and write that file, not to create files in FrontDoor's
// folder. Throws platform::RunFailure.
void WriteAppendNote(const std::string& note_name, const AppendNote& note);
// Whether WriteAppendNote would be refused, found without writing: the
// failure when it would (for the check).
std::optional<platform::Failure> AppendNoteRefusal(const std::string& note_name);
// The note left there, if one is and it can be read (an empty file is none).
std::optional<AppendNote> ReadAppendNote(const std::string& note_name);
// Empties it; one that cannot be emptied is looked at again by the next run
// and matches nothing once the history has grown past it.
void RemoveAppendNote(const std::string& note_name);

// How many bytes at the end of the history, whose length is `size` and whose
// bytes past the note's length are `tail`, are the start of the noted record
// and no more: the note's record cut short, each byte either its own or a
// zero (a page the disk had not written yet). Nothing when the end is not
// such a part (whole records, or bytes of another cause).
std::optional<std::int64_t> OwnTornTail(const AppendNote& note, std::int64_t size, std::span<const std::uint8_t> tail);

}  // namespace hobrin
