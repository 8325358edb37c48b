/*
 * Decodes a picture file with the reader its name points to. TypeOfName upper-cases Latin letters
 * in the last three characters, so "a.Jpg" gives JPEG and "a.jpeg" (ending "PEG") falls to the
 * bitmap reader.
 */
#include "imagefile/PictureFile.h"

#include "imagefile/BmpFile.h"
#include "imagefile/Jpeg.h"
#include "imagefile/Png.h"
#include "ui/Exception.h"

namespace imagefile {

ImageType TypeOfName(const std::wstring& name) {
    // Names shorter than three characters go to the bitmap reader as well.
    if (name.size() < 3) return ImageType::Bmp;
    std::wstring last = name.substr(name.size() - 3);
    // Only Latin letters make the names matched, so Latin case is all there is to fold.
    for (wchar_t& c : last)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (last == L"JPG") return ImageType::Jpeg;
    if (last == L"PNG") return ImageType::Png;
    return ImageType::Bmp;
}

TBitmap LoadPictureFile(const std::wstring& name, TColour background) {
    switch (TypeOfName(name)) {
        case ImageType::Jpeg:
            try {
                return TJpegImage::LoadFromFile(name).Decode();
            } catch (const Exception& e) {
                // Only JPEG errors are wrapped here; the PNG reader already names the file in its
                // own messages.
                throw Exception(L"ファイル " + name + L" は JPEG として読めません\n" + e.Message());
            }
        case ImageType::Png:
            return ReadPngFile(name, background);
        case ImageType::Bmp:
            break;
    }
    return ReadBmpFile(name);
}

}  // namespace imagefile
