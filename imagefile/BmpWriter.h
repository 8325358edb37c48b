#pragma once
// Standard Windows bitmap files (file header, info header, colour table or masks, rows
// from the bottom) at the depths the recorder offers, and 8-bit gray files.
#include <string>

#include "imagefile/ImageFile.h"
#include "imagefile/Jpeg.h"
#include "ui/FileBytes.h"

namespace imagefile {

// The values the Precision list attaches to its BMP entries.
enum class BmpFormat { Bits1 = 1, Bits4, Bits8, Bits15, Bits16, Bits24, Bits32 };

bool IsBmpFormat(int value);
// Converts the picture to the format and writes it; a file of that name is replaced.
void WriteBmpFile(const std::wstring& path, const ui::TBitmap& picture, BmpFormat format);
void WriteGrayBmpFile(const std::wstring& path, const TGrayImage& image);
// The same into a file being written, which the caller commits.
void WriteBmpFile(ui::TFileWriter& file, const ui::TBitmap& picture, BmpFormat format);
void WriteGrayBmpFile(ui::TFileWriter& file, const TGrayImage& image);

}  // namespace imagefile
