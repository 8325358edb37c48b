#pragma once
// Loading a picture file as the program shows and prints them: JPEG when the name ends in
// "JPG" (any case), a Windows bitmap file otherwise.
#include <string>

#include "ui/Bitmap.h"

namespace ui {

// The decoder goes by the name's last three characters only.
bool NamedAsJpeg(const std::wstring& name);
// Throws ui::Exception naming the file when it cannot be read as what its name says.
TBitmap LoadPictureFile(const std::wstring& name);

}  // namespace ui
