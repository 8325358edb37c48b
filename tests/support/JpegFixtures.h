#pragma once
// JPEG data made by libjpeg's own compressor, in the kinds the program never writes (CMYK,
// YCCK, progressive, arithmetic coding) and as references for the benchmarks, and headers
// altered to claim another size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace jpegfixtures {

// `row(y, out)` fills row y with `components` bytes a pixel, so a picture of many megapixels
// needs no memory of its own; `setup` changes what it needs after the library's defaults.
inline std::vector<uint8_t> CompressRows(int width, int height, int components, J_COLOR_SPACE inSpace,
                                         const std::function<void(jpeg_compress_struct&)>& setup,
                                         const std::function<void(int, uint8_t*)>& row) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = inSpace;
    jpeg_set_defaults(&info);
    if (setup) setup(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> line(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        row(static_cast<int>(info.next_scanline), line.data());
        JSAMPROW rows[] = {line.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

// `pixels` holds `components` bytes a pixel, row after row.
inline std::vector<uint8_t> Compress(const uint8_t* pixels, int width, int height, int components,
                                     J_COLOR_SPACE inSpace, const std::function<void(jpeg_compress_struct&)>& setup) {
    const size_t stride = static_cast<size_t>(width) * components;
    return CompressRows(width, height, components, inSpace, setup, [&](int y, uint8_t* out) {
        std::copy_n(pixels + static_cast<size_t>(y) * stride, stride, out);
    });
}

// Bytes of noise: they compress badly, so a small picture makes much data.
inline std::vector<uint8_t> Noise(size_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// The offset of the first marker with that code after SOI, or 0.
inline size_t FindMarker(const std::vector<uint8_t>& data, int code) {
    for (size_t at = 2; at + 4 <= data.size() && data[at] == 0xFF;) {
        if (data[at + 1] == code) return at;
        at += 2 + (data[at + 2] << 8 | data[at + 3]);
    }
    return 0;
}

// Makes the frame header (baseline, progressive or arithmetic) claim another size.
inline std::vector<uint8_t> ClaimingSize(std::vector<uint8_t> data, int width, int height) {
    for (int code : {0xC0, 0xC1, 0xC2, 0xC9, 0xCA}) {
        if (size_t at = FindMarker(data, code)) {
            data[at + 5] = static_cast<uint8_t>(height >> 8);
            data[at + 6] = static_cast<uint8_t>(height);
            data[at + 7] = static_cast<uint8_t>(width >> 8);
            data[at + 8] = static_cast<uint8_t>(width);
        }
    }
    return data;
}

}  // namespace jpegfixtures
