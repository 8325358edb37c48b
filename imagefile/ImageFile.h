#pragma once
// Image files: reading and writing BMP, JPEG and PNG, and choosing the reader by a file's name.
// Every reader and writer here takes and gives ui::TBitmap pictures and reports a file it
// cannot read or write through ui::Exception, whose message names the file. They work on
// bytes and pixels, and build without the platform's headers.
#include <cstdint>

#include "ui/Exception.h"
#include "ui/Picture.h"

namespace imagefile {

using ui::CheckFilePictureSize;
using ui::Exception;
using ui::kMaxFilePixels;
using ui::TBitmap;

// A colour as the platform holds one (COLORREF): 0x00BBGGRR.
using TColour = uint32_t;
// What files and paper show under transparent pixels, whatever the screen's theme.
constexpr TColour kPaperWhite = 0xFFFFFF;

}  // namespace imagefile
