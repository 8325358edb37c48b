// JPEG files as the Viewer reads them (the error names the file), in colour and in the gray
// levels of the 8-bit gray recordings, and their headers alone.
#include "FuzzSupport.h"
#include "imagefile/Jpeg.h"
#include "imagefile/PictureFile.h"
#include "ui/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring file = fuzz::ScratchFile(data, size, L"JPG");
    ui::TBitmap picture;
    if (fuzz::ReadsOrNamesTheFile(file, [&] { picture = imagefile::LoadPictureFile(file, 0); }))
        fuzz::CheckPicture(picture);
    const imagefile::TJpegImage jpeg(std::vector<uint8_t>(data, data + size));
    try {
        const imagefile::TJpegInfo info = jpeg.ReadInfo();
        if (!picture.Empty()) fuzz::Expect(info.width == picture.Width() && info.height == picture.Height(),
                                           "the header states the picture's size");
        if (static_cast<long long>(info.width) * info.height > ui::kMaxFilePixels) return 0;
        const imagefile::TGrayImage gray = jpeg.DecodeGray8();
        fuzz::Expect(gray.indices.size() == gray.stride * gray.height, "gray rows fill the image");
        for (uint8_t index : gray.indices) fuzz::Expect(index < gray.grayLevels.size(), "gray indices are levels");
    } catch (const ui::Exception&) {
    }
    return 0;
}
