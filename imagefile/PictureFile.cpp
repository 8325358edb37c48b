#include "imagefile/PictureFile.h"

#include <windows.h>

#include "imagefile/BmpFile.h"
#include "imagefile/Jpeg.h"
#include "ui/Exception.h"

namespace imagefile {

bool NamedAsJpeg(const std::wstring& name) {
    if (name.size() < 3) return false;
    std::wstring last = name.substr(name.size() - 3);
    ::CharUpperBuffW(last.data(), static_cast<DWORD>(last.size()));
    return last == L"JPG";
}

TBitmap LoadPictureFile(const std::wstring& name) {
    if (!NamedAsJpeg(name)) return ReadBmpFile(name);
    try {
        return TJpegImage::LoadFromFile(name).Decode();
    } catch (const Exception& e) {
        throw Exception(L"ファイル " + name + L" は JPEG として読めません\n" + e.Message());
    }
}

}  // namespace imagefile
