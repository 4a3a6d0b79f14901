// A call as Hobrin records it, for the tests' hand-written histories: 7 March
// 1994, 09:05, the mail words 0, the figures left for each test to set.
#pragma once

#include <string>

#include "hobrin/core/history_records.h"

inline hobrin::HistoryRecord BbsCallRecord(const std::string& name, const std::string& city) {
  hobrin::HistoryRecord r;
  r.Year = 1994;
  r.Month = 3;
  r.Day = 7;
  r.Hour = 9;
  r.Minute = 5;
  r.CallerName = name;
  r.CallerCity = city;
  return r;
}
