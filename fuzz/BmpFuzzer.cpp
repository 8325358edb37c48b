// Bitmap files from bytes and from a file: the same bytes read as a file, whose plain rows go
// into the picture a slice at a time, must give the same picture or refuse it too. A picture
// read, written as a 24-bit recording, reads back as it was (up to 4 megapixels: a few bytes of
// RLE codes may claim 64, whose file would take each run seconds).
#include "FuzzSupport.h"
#include "imagefile/BmpFile.h"
#include "imagefile/BmpWriter.h"
#include "imagefile/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring name = L"fuzz.bmp";
    ui::TBitmap fromBytes, fromFile;
    const bool decoded =
        fuzz::ReadsOrNamesTheFile(name, [&] { fromBytes = imagefile::DecodeBmp(data, size, name); });
    if (decoded) fuzz::CheckPicture(fromBytes);
    const std::wstring file = fuzz::ScratchFile(data, size, L"bmp");
    const bool read = fuzz::ReadsOrNamesTheFile(file, [&] { fromFile = imagefile::LoadPictureFile(file, 0); });
    fuzz::Expect(read == decoded, "a file reads as its bytes decode");
    if (!read) return 0;
    fuzz::Expect(ui::SamePixels(fromFile, fromBytes), "a file gives the picture its bytes give");
    if (static_cast<long long>(fromFile.Width()) * fromFile.Height() > (4 << 20)) return 0;
    imagefile::WriteBmpFile(file, fromFile, imagefile::BmpFormat::Bits24);
    fuzz::Expect(ui::SamePixels(imagefile::ReadBmpFile(file), fromFile), "a picture written reads back as it was");
    return 0;
}
