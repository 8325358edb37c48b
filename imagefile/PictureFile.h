#pragma once
// Loading a picture file as the program shows and prints them: JPEG when the name ends in
// "JPG" (any case), a Windows bitmap file otherwise.
#include <string>

#include "imagefile/ImageFile.h"

namespace imagefile {

// The decoder goes by the name's last three characters only.
bool NamedAsJpeg(const std::wstring& name);
// Throws ui::Exception naming the file when it cannot be read as what its name says.
TBitmap LoadPictureFile(const std::wstring& name);

}  // namespace imagefile
