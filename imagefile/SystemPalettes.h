#pragma once
// The colour tables of the recorder's 4- and 8-bit files: the system's own, as the platform
// gives them (SystemPalettes.cpp), so that files look as other Windows programs of its kind
// write them.
#include <vector>

#include "imagefile/BmpHeaders.h"

namespace imagefile {

// The 16 colours of the system palette: the first and last eight of its 20 static colours.
std::vector<BmpColour> SystemColours16();
// The halftone palette (up to 256 colours).
std::vector<BmpColour> HalftoneColours();

}  // namespace imagefile
