/*
 * Puts the program's messages on the shared console at fixed rows, starting at column 15. A remote
 * logon and a logoff both use row 7, so their callers run ClearCallLine first to remove what an
 * earlier text left there.
 */
#include "hobrin/core/screen.h"

#include <string>

#include "common/numbers.h"
#include "platform/console.h"

namespace hobrin {
namespace {
constexpr unsigned kColumn = 15;

void LineAt(unsigned row, std::string_view text) {
  auto& con = platform::Console::Instance();
  con.GotoXY(kColumn, row);
  con.WriteLine(text);
}
}  // namespace

void ClearCallLine() {
  auto& con = platform::Console::Instance();
  con.GotoXY(kColumn, 7);
  con.ClearToEndOfLine();
}

void ShowBanner() {
  LineAt(5, kProductLine);
  ClearCallLine();
  platform::Console::Instance().TextColor(7);
}

void ShowLogonLines(const HistoryRecord& r) {
  using common::Decimal;
  LineAt(7, "Adding : " + r.CallerName.str());
  LineAt(8, "From   : " + r.CallerCity.str());
  LineAt(9, "Date   : " + Decimal(r.Month) + "/" + Decimal(r.Day) + "/" + Decimal(r.Year));
  LineAt(10, "Time   : " + Decimal(r.Hour) + ":" + Decimal(r.Minute) + ":" + Decimal(r.Second));
  LineAt(12, "To FrontDoor Inbound History Log.");
  // Row 14 is below the last line written, so output that continues from the cursor leaves the
  // call's lines readable.
  platform::Console::Instance().GotoXY(kColumn, 14);
}

void ShowLogoffLine() { LineAt(7, "Correcting Online Time & U/L D/L Bytes In History Log"); }

}  // namespace hobrin
