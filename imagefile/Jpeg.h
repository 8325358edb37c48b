#pragma once
// JPEG images through libjpeg-turbo: compression of a picture to JFIF data, decoding of
// JPEG data to a picture, and decoding to 8-bit gray levels. Library errors (corrupt data,
// an image too large or empty) become ui::Exception.
#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/ImageFile.h"

namespace imagefile {

// An 8-bit indexed picture whose colour table holds gray levels only.
struct TGrayImage {
    int width = 0;
    int height = 0;
    size_t stride = 0;                // bytes a row, a multiple of 4 so rows can go to a DIB as they are
    std::vector<uint8_t> indices;     // rows from the top
    std::vector<uint8_t> grayLevels;  // the gray value of each index
};

struct TJpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;
};

class TJpegImage {
public:
    static constexpr int kDefaultQuality = 90;

    TJpegImage() = default;
    explicit TJpegImage(std::vector<uint8_t> data) : data_(std::move(data)) {}

    // Baseline JFIF; one gray component when grayscale, otherwise YCbCr with the
    // library's default sampling.
    static TJpegImage Compress(const TBitmap& picture, bool grayscale, int quality = kDefaultQuality);
    static TJpegImage LoadFromFile(const std::wstring& path);

    const std::vector<uint8_t>& Data() const { return data_; }
    bool Empty() const { return data_.empty(); }
    void SaveToFile(const std::wstring& path) const;

    TJpegInfo ReadInfo() const;
    // Full size, in colour (a gray file gives gray colours).
    TBitmap Decode() const;
    // Full size, gray, through the library's one-pass quantiser asked for 236 levels with
    // Floyd-Steinberg dithering and the accurate integer transform.
    TGrayImage DecodeGray8() const;

private:
    std::vector<uint8_t> data_;
};

}  // namespace imagefile
