// PNG files as the Viewer shows them (over the button face) and as files and paper take them
// (over white): the second only differs where the file can hold transparent pixels. What is
// shown, written as a recording (24-bit and gray), reads back as it was.
#include "FuzzSupport.h"
#include "imagefile/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring name = L"fuzz.png";
    constexpr imagefile::TColour kButtonFace = 0xF0F0F0;
    ui::TBitmap shown;
    if (!fuzz::ReadsOrNamesTheFile(name, [&] { shown = imagefile::DecodePng(data, size, name, kButtonFace); }))
        return 0;
    fuzz::CheckPicture(shown);
    ui::TBitmap overPaper;
    const std::vector<uint8_t> png(data, data + size);
    const ui::TBitmap* paper = nullptr;
    fuzz::ReadsOrNamesTheFile(name, [&] { paper = &imagefile::OnPaper(shown, png, name, overPaper); });
    fuzz::Expect(paper != nullptr, "a file that decodes once decodes again");
    if (!imagefile::PngMayBeTransparent(data, size))
        fuzz::Expect(paper == &shown, "an opaque file is the same picture on paper");
    else
        fuzz::Expect(paper->Width() == shown.Width() && paper->Height() == shown.Height(),
                     "on paper the picture keeps its size");
    const std::vector<uint8_t> colour = imagefile::EncodePng(shown, imagefile::PngFormat::Rgb24);
    fuzz::Expect(ui::SamePixels(imagefile::DecodePng(colour.data(), colour.size(), name, 0), shown),
                 "a picture written in colour reads back as it was");
    const std::vector<uint8_t> gray = imagefile::EncodePng(shown, imagefile::PngFormat::Gray8);
    const ui::TBitmap grayRead = imagefile::DecodePng(gray.data(), gray.size(), name, 0);
    fuzz::Expect(grayRead.Width() == shown.Width() && grayRead.Height() == shown.Height(),
                 "a picture written in gray keeps its size");
    return 0;
}
