// The banner an unattended run starts with.
#pragma once

namespace quorvane {

// Clears the screen and shows the product line in its colour.
void ShowBanner();

}  // namespace quorvane
