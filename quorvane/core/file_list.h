// FList.txt: the header text, a boxed header and one line per file for
// every area in FBOARDS.DAT order, and the footer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/staged_outputs.h"
#include "quorvane/core/area_records.h"

namespace quorvane {

// The longest header file a run copies; a longer one stops it (error 5).
inline constexpr std::uint64_t kMostHeaderBytes = 1024 * 1024;

// Writes FList.txt beside the current one, in `outputs`, which puts it in
// place with the other lists once the whole run is done. Throws
// platform::RunFailure (FileNotFound for a missing input).
void WriteFileList(platform::StagedOutputs& outputs);

// The pieces, for the writer and its tests.
std::string AreaHeaderText(const AreaRecord& area, std::int64_t file_count, std::int64_t kb);
// Limits the count as printed and ranked: 256 and more, and negative counts, are 0.
std::int16_t ListedDownloads(std::int16_t downloads);
void AppendFileLine(std::string& out, const DirEntry& entry, std::int16_t listed_downloads, bool is_new);
std::string FileLineText(const DirEntry& entry, std::int16_t listed_downloads, bool is_new);
std::string ListFooterText();

}  // namespace quorvane
