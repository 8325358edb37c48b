// How much of a "PNG" block another program hands over is taken: the file up to its end, and
// nothing of a block that holds no PNG or more than its picture can honestly take.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "imagefile/Png.h"

namespace {

std::vector<uint8_t> SmallPng() {
    ui::TBitmap picture(9, 5);
    for (int i = 0; i < 9 * 5; ++i) picture.Pixels()[i] = static_cast<uint32_t>(i * 0x030507);
    return imagefile::EncodePng(picture, imagefile::PngFormat::Rgb24);
}

// The file with a private chunk of `size` bytes after its header (its CRC is not looked at).
std::vector<uint8_t> WithChunkOf(const std::vector<uint8_t>& png, uint32_t size) {
    std::vector<uint8_t> out(png.size() + size + 12, 0);
    std::copy(png.begin(), png.begin() + 33, out.begin());
    const uint8_t head[] = {
        uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size), 'z', 'z', 'Z', 'z'};
    std::copy(std::begin(head), std::end(head), out.begin() + 33);
    std::copy(png.begin() + 33, png.end(), out.end() - (png.size() - 33));
    return out;
}

// The header's size replaced (its CRC is not looked at).
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

}  // namespace

TEST(PngLengthToTake, TheFileUpToItsEndOrNothing) {
    const std::vector<uint8_t> png = SmallPng();
    std::vector<uint8_t> padded = png;
    padded.resize(png.size() + 61);  // a block rounded up
    const std::vector<uint8_t> cutShort(png.begin(), png.end() - 12);
    // 9 x 5 pixels take at most 16 MB of ancillary chunks and a few hundred bytes of picture.
    const std::vector<uint8_t> withProfile = WithChunkOf(png, 1 << 20);
    const std::vector<uint8_t> overlong = WithChunkOf(png, 17 << 20);
    const std::vector<uint8_t> notPng(png.begin() + 1, png.end());
    const struct {
        const char* name;
        const std::vector<uint8_t>& block;
        size_t taken;
    } cases[] = {{"whole", png, png.size()},
                 {"rounded up", padded, png.size()},
                 {"cut short (the decoder tells)", cutShort, cutShort.size()},
                 {"1 MB profile", withProfile, withProfile.size()},
                 {"17 MB more than the picture", overlong, 0},
                 {"no signature", notPng, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imagefile::PngLengthToTake(c.block.data(), c.block.size()), c.taken);
    }
}

TEST(PngLengthToTake, HeadersOverThePixelCapOrUnreadableGiveNoBound) {
    const std::vector<uint8_t> png = SmallPng();
    std::vector<uint8_t> badColourType = png;
    badColourType[25] = 5;
    const struct {
        const char* name;
        std::vector<uint8_t> block;
        bool bounded;
    } cases[] = {{"at the cap", WithSize(png, 8192, 8192), true},
                 {"one row over the cap", WithSize(png, 8192, 8193), false},
                 {"no pixels", WithSize(png, 0, 5), false},
                 {"unknown colour type", badColourType, false},
                 {"header cut short", std::vector<uint8_t>(png.begin(), png.begin() + 28), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imagefile::LargestHonestPngSize(c.block.data(), c.block.size()).has_value(), c.bounded);
        if (!c.bounded) {
            EXPECT_EQ(imagefile::PngLengthToTake(c.block.data(), c.block.size()), 0u);
        }
    }
}
