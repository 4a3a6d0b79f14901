// hobrin-dump --json: one JSON document of the records shown, for scripts.
// Its shape is in man/hobrin-dump.1 (JSON OUTPUT).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hobrin/core/history_records.h"

namespace hobrin_dump {

// inbound.his: the records numbered from `first` on, and the bytes of a
// partial record at the file's end (0 when it ends whole).
std::string HistoryJson(const std::string& file, std::size_t first, const std::vector<hobrin::HistoryRecord>& records,
                        std::size_t partial_bytes);

std::string LastCallJson(const std::string& file, const hobrin::LastCallBlock& block);

}  // namespace hobrin_dump
