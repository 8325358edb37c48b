// Time for the Viewer to show a 24-megapixel picture (ShowImageFile until the picture is
// ready), as a ratio to references measured in the same run: libjpeg-turbo decoding the
// same JPEG file into memory, libspng decoding the same PNG file into memory, and a raw
// read of the same BMP file.
//   bench_viewer [repetitions]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <spng.h>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "imagefile/BmpWriter.h"
#include "imagefile/Jpeg.h"
#include "imagefile/Png.h"
#include "ui/Application.h"
#include "ui/FileIO.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels, as a camera gives

// A photograph-like picture: smooth gradients with some texture, so JPEG has work to do.
ui::TBitmap Photo() {
    ui::TBitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * kWidth;
        for (int x = 0; x < kWidth; ++x) {
            uint32_t r = (x * 255 / kWidth + (x * y & 15)) & 255, g = y * 255 / kHeight, b = (x ^ y) & 255;
            row[x] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

// libjpeg-turbo on its own: the file read whole, decoded to 32-bit pixels in memory.
void ReferenceJpegDecode(const std::wstring& path) {
    std::vector<uint8_t> data = ui::ReadWholeFile(path);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    size_t stride = static_cast<size_t>(info.output_width) * 4;
    auto* pixels = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(pixels);
}

// libspng on its own: the file read whole, decoded to 8-bit RGBA in memory.
void ReferencePngDecode(const std::wstring& path) {
    std::vector<uint8_t> data = ui::ReadWholeFile(path);
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, data.data(), data.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> pixels(size);
    spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(ctx);
}

void RawRead(const std::wstring& path) { ui::ReadWholeFile(path); }

}  // namespace

int main(int argc, char** argv) {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::StartApplication();
    const std::wstring folder = bench::ScratchFolder(L"vantorel-bench-viewer");
    const std::wstring jpeg = folder + L"photo.JPG", bmp = folder + L"photo.BMP", png = folder + L"photo.PNG";
    {
        ui::TBitmap photo = Photo();
        imagefile::TJpegImage::Compress(photo, false).SaveToFile(jpeg);
        imagefile::WriteBmpFile(bmp, photo, imagefile::BmpFormat::Bits24);
        imagefile::WritePngFile(png, photo, imagefile::PngFormat::Rgb24);
    }

    TVantorelForm form;
    std::printf("%-24s %10s %10s %7s\n", "24-megapixel file", "shown ms", "ref ms", "ratio");
    struct {
        const char* name;
        const std::wstring& path;
        void (*reference)(const std::wstring&);
    } files[] = {{"JPEG vs libjpeg-turbo", jpeg, ReferenceJpegDecode},
                 {"PNG vs libspng", png, ReferencePngDecode},
                 {"BMP 24 bits vs raw read", bmp, RawRead}};
    for (const auto& file : files) {
        double shown = bench::MedianMilliseconds(repetitions, [&] { form.ShowImageFile(file.path); });
        double reference = bench::MedianMilliseconds(repetitions, [&] { file.reference(file.path); });
        std::printf("%-24s %10.1f %10.1f %7.2f\n", file.name, shown, reference, shown / reference);
    }
    ::DeleteFileW(jpeg.c_str());
    ::DeleteFileW(bmp.c_str());
    ::DeleteFileW(png.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
