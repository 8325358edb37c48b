#pragma once
// Reading Windows bitmap files of any depth and compression the platform draws, from
// files that may be anything: every size and offset in the headers is checked against
// the file before a byte of the picture is touched.
#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/ImageFile.h"

namespace imagefile {

// Throws ui::Exception naming the file when it is not a bitmap file it can show.
TBitmap ReadBmpFile(const std::wstring& path);
// The same for the bytes of a file; `name` goes into the message.
TBitmap DecodeBmp(const uint8_t* file, size_t size, const std::wstring& name);
inline TBitmap DecodeBmp(const std::vector<uint8_t>& file, const std::wstring& name) {
    return DecodeBmp(file.data(), file.size(), name);
}

}  // namespace imagefile
