// Times the main window's image writers on screen-like pictures, against references
// measured in the same run: a raw WriteFile of as many bytes for BMP, libjpeg-turbo's own
// compression into memory for JPEG, and one such compression plus one gray decode for the
// grayscale BMP.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "tests/support/JpegFixtures.h"
#include "ui/Application.h"

namespace {

// Flat panels, title-bar gradients, text-like strokes and one photo-like area.
ui::TBitmap ScreenLikePicture(int width, int height) {
    // Tiles of 480×360 pixels cycle through light gray, white and blue. Each tile's top 24 rows
    // are a ramp. The picture has random dark dots as text and a noisy area in the lower right.
    ui::TBitmap picture(width, height);
    uint32_t seed = 12345;
    // A linear congruential step with a fixed seed, so each call draws the same picture for the
    // same size.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int y = 0; y < height; ++y) {
        uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // For example, x=500 and y=0 gives (1+0)%3 = 1, a white tile.
            int panel = (x / 480 + y / 360) % 3;
            uint32_t p = panel == 0 ? 0xF0F0F0 : panel == 1 ? 0xFFFFFF : 0x2B5797;
            // Green rises from 0 to 254 across each 480-wide tile, over a fixed red and blue.
            if (y % 360 < 24)
                p = static_cast<uint32_t>((x % 480) * 255 / 480) << 8 | 0x400080;  // title bars
            else if (panel != 2 && y % 18 < 12 && x % 480 > 20 && x % 480 < 440 && (next() >> 16) % 5 == 0)
                p = 0x101010;  // text
            else if (x > width * 2 / 3 && y > height / 2)
                p = ((next() >> 8) & 0x3F3F3F) | static_cast<uint32_t>(x & 0xFF) << 16 |
                    static_cast<uint32_t>(y & 0xFF);
            // The text test draws only in rows with y%18 < 12, within tile columns 21 to 439, and
            // on one draw in five. It never draws on the blue tile.
            row[x] = p;
        }
    }
    return picture;
}

// The BMP reference writes the same number of bytes without encoding them; errors are not checked.
void RawWrite(const std::wstring& path, const std::vector<char>& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// Compresses the 4-byte BGRX pixels at quality 90. It converts to grayscale only when asked.
std::vector<uint8_t> RawCompress(const ui::TBitmap& picture, bool grayscale) {
    return jpegfixtures::Compress(reinterpret_cast<const uint8_t*>(picture.Pixels()), picture.Width(), picture.Height(),
                                  4, JCS_EXT_BGRX, [&](jpeg_compress_struct& info) {
                                      if (grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
                                      jpeg_set_quality(&info, 90, TRUE);
                                  });
}

// Decodes to one byte per pixel, quantized to 236 gray levels with one-pass Floyd–Steinberg
// dithering.
void RawGrayDecode(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_GRAYSCALE;
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = 236;
    info.dither_mode = JDITHER_FS;
    info.two_pass_quantize = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    out.resize(static_cast<size_t>(info.output_width) * info.output_height);
    while (info.output_scanline < info.output_height) {
        // With one component per pixel, a row's stride is output_width bytes.
        JSAMPROW row = out.data() + static_cast<size_t>(info.output_scanline) * info.output_width;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// The high and low parts are joined into 64 bits. On failure the zeroed data gives 0.
size_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return static_cast<size_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

int main() {
    bench::StartApplication();
    const std::wstring folder = bench::ScratchFolder(L"vantorel-bench");
    // The base name has no extension; the writers add .BMP or .JPG, as the deletes at the end
    // show.
    const std::wstring name = folder + L"Image_00001", reference = folder + L"reference.bin";

    TVantorelForm form;
    std::printf("%-10s %-8s %-9s %10s %10s %7s\n", "size", "type", "precision", "ms/image", "ref ms", "ratio");
    // Fewer repetitions for 4K, where each save takes about four times as long.
    const struct { int width, height, repetitions; } sizes[] = {{1920, 1080, 15}, {3840, 2160, 7}};
    for (const auto& size : sizes) {
        form.ImageCurrent.Picture() = ScreenLikePicture(size.width, size.height);
        const ui::TBitmap& picture = form.ImageCurrent.Picture();
        // Type 0 is BMP and type 1 is JPEG, as printed.
        for (int type : {0, 1}) {
            form.ComboBoxType.SetItemIndex(type);
            form.ComboBoxTypeChange();
            // ComboBoxTypeChange refills ComboBoxBits for the type, so the count is read after it.
            // Index 0 is printed as gray.
            for (int index = 0; index < form.ComboBoxBits.Count(); ++index) {
                form.ComboBoxBits.SetItemIndex(index);
                bool ok = true;
                // ok is and-ed over every repetition, so one failed save marks the whole row.
                double ours = bench::MedianMilliseconds(size.repetitions, [&] {
                    ok &= type == 0 ? form.SaveBitmapFile({name}, form.ImageCurrent.Picture())
                                    : form.SaveJpegFile({name}, form.ImageCurrent.Picture());
                });
                double ref = 0;
                // JPEG is compared with a bare compression, gray when index is 0. Gray BMP is
                // compared with a color compression plus a gray decode. Other BMPs are compared
                // with a raw write.
                if (type == 1) {
                    ref = bench::MedianMilliseconds(size.repetitions, [&] { RawCompress(picture, index == 0); });
                } else if (index == 0) {
                    std::vector<uint8_t> gray;
                    ref = bench::MedianMilliseconds(size.repetitions,
                                                    [&] { RawGrayDecode(RawCompress(picture, false), gray); });
                } else {
                    // The size is taken from the BMP that the timed saves just wrote.
                    std::vector<char> bytes(FileSize(name + L".BMP"), 'x');
                    ref = bench::MedianMilliseconds(size.repetitions, [&] { RawWrite(reference, bytes); });
                }
                std::wstring text = form.ComboBoxBits.Item(index);
                // Item text is narrowed character by character, which suits plain ASCII entries.
                std::string precision = index == 0 ? "gray" : std::string(text.begin(), text.end());
                std::printf("%4dx%-5d %-8s %-9s %10.2f %10.2f %7.2f%s\n", size.width, size.height,
                            type == 0 ? "BMP" : "JPEG", precision.c_str(), ours, ref, ours / ref,
                            ok ? "" : "  (save failed)");
                std::fflush(stdout);
            }
        }
    }
    ::DeleteFileW((name + L".BMP").c_str());
    ::DeleteFileW((name + L".JPG").c_str());
    ::DeleteFileW(reference.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
