// The clipboard's "PNG" block, which another program hands over and may round up past the
// file's end: only what PngLengthToTake allows is taken, and that is decoded.
#include "FuzzSupport.h"
#include "imagefile/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t take = imagefile::PngLengthToTake(data, size);
    fuzz::Expect(take <= size, "no more is taken than the block holds");
    if (take == 0) return 0;
    const std::optional<uint64_t> honest = imagefile::LargestHonestPngSize(data, size);
    fuzz::Expect(honest && take <= *honest, "what is taken is no longer than an honest file");
    const std::wstring name = L"clipboard";
    ui::TBitmap picture;
    if (fuzz::ReadsOrNamesTheFile(name, [&] { picture = imagefile::DecodePng(data, take, name, 0xFFFFFF); }))
        fuzz::CheckPicture(picture);
    return 0;
}
