#pragma once
// Image files: reading and writing BMP, JPEG and PNG, and choosing the reader by a file's name.
// Every reader and writer here takes and gives ui::TBitmap pictures and reports a file it
// cannot read or write through ui::Exception, whose message names the file.
#include "ui/Bitmap.h"
#include "ui/Exception.h"

namespace imagefile {

using ui::CheckFilePictureSize;
using ui::Exception;
using ui::kMaxFilePixels;
using ui::TBitmap;

// What files and paper show under transparent pixels, whatever the screen's theme.
constexpr COLORREF kPaperWhite = RGB(255, 255, 255);

}  // namespace imagefile
