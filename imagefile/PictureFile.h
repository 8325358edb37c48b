#pragma once
// Loading a picture file as the program shows and prints them: the reader goes by the
// name's last three characters (any case), "JPG" JPEG, "PNG" PNG, anything else a Windows
// bitmap file.
#include <string>

#include "imagefile/ImageFile.h"

namespace imagefile {

enum class ImageType { Bmp, Jpeg, Png };

ImageType TypeOfName(const std::wstring& name);
// Throws ui::Exception naming the file when it cannot be read as what its name says.
// Transparent pixels show `background`.
TBitmap LoadPictureFile(const std::wstring& name, TColour background);

}  // namespace imagefile
