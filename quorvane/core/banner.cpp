#include "quorvane/core/banner.h"

#include "platform/console.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

constexpr unsigned kLightGrey = 7;
constexpr unsigned kLightMagenta = 13;

}  // namespace

void ShowBanner() {
  auto& console = platform::Console::Instance();
  console.ClearScreen();
  console.TextColor(kLightMagenta);
  console.WriteLine(kProductLine);
  console.TextColor(kLightGrey);
  console.Flush();
}

}  // namespace quorvane
