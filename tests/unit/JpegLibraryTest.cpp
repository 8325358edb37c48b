// libjpeg-turbo, as linked into the program, compresses and decompresses a small image.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "support/JpegFixtures.h"

TEST(JpegLibrary, RoundTripsASmallImage) {
    const int width = 16, height = 8;
    // Sixteen by eight pixels, stored as interleaved R, G, B bytes, three to a pixel.
    std::vector<uint8_t> rgb(width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(y * width + x) * 3];
            // Red climbs across the width in steps of 16 and green down the height in steps of 32,
            // with blue fixed, so pixel (3, 2) is 48, 64, 128.
            p[0] = static_cast<unsigned char>(x * 16);
            p[1] = static_cast<unsigned char>(y * 32);
            p[2] = 128;
        }

    const std::vector<uint8_t> data = jpegfixtures::Compress(
        rgb.data(), width, height, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); });
    ASSERT_GT(data.size(), 100u);
    // A JPEG stream starts with the start-of-image marker, bytes FF D8.
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);

    jpeg_error_mgr jerr{};
    jpeg_decompress_struct dinfo{};
    // With libjpeg's standard error manager, a fatal error exits the process instead of failing an
    // assertion.
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, data.data(), static_cast<unsigned long>(data.size()));
    ASSERT_EQ(jpeg_read_header(&dinfo, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&dinfo);
    EXPECT_EQ(dinfo.output_width, static_cast<unsigned>(width));
    EXPECT_EQ(dinfo.output_height, static_cast<unsigned>(height));
    std::vector<unsigned char> out(width * height * 3);
    while (dinfo.output_scanline < dinfo.output_height) {
        // Each call decodes one row into its place in the buffer and advances output_scanline.
        JSAMPROW row = &out[dinfo.output_scanline * width * 3];
        jpeg_read_scanlines(&dinfo, &row, 1);
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);

    int worst = 0;
    // The worst error is taken over every sample of every channel, and at quality 95 it must stay
    // within 24.
    for (size_t i = 0; i < out.size(); ++i) worst = std::max(worst, std::abs(out[i] - rgb[i]));
    EXPECT_LE(worst, 24);
}
