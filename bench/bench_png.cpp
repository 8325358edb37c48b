// Writing screenshots as PNG: our encoder against libpng with zlib at its default level
// (and its default adaptive filters) on the same pictures in the same run, with the sizes
// against libpng's file and against a 24-bit BMP. The two are timed by turns (medians after
// a first run of each); the first file of the run, which finds no memory kept from an
// earlier one, is timed on its own. The pictures are real screen content: the program's
// own window pasted over a desktop, and a page of text drawn by the system.
//   bench_png [repetitions]
#include <windows.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "imagefile/Png.h"
#include "ui/Application.h"
#include "ui/Handles.h"

namespace {

// The main window as the screen shows it, with its pages filled by the program itself.
ui::TBitmap MainWindowShot() {
    TVantorelForm form;
    form.SetBounds(0, 0, 900, 700);
    form.Show();
    for (int i = 0; i < 20; ++i) {
        ui::Application().ProcessMessages();
        ::Sleep(10);
    }
    RECT r{};
    ::GetWindowRect(form.Handle(), &r);
    ui::WindowDC screen(nullptr);
    ui::TBitmap shot;
    shot.CopyFrom(screen.get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    return shot;
}

// A desktop gradient with the window pasted at several places, overlapping.
ui::TBitmap WindowsOverDesktop(const ui::TBitmap& window, int width, int height) {
    ui::TBitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) row[x] = 0x204060 + static_cast<uint32_t>(y * 96 / height) * 0x010101;
    }
    for (int i = 0; i < 8; ++i) {
        int left = (i * width / 7) % std::max(1, width - window.Width() / 2), top = (i * height / 5) % (height / 2);
        for (int y = 0; y < window.Height() && top + y < height; ++y) {
            int count = std::min(window.Width(), width - left);
            std::copy_n(window.Pixels() + static_cast<size_t>(y) * window.Width(), count,
                        picture.Pixels() + static_cast<size_t>(top + y) * width + left);
        }
    }
    return picture;
}

// Japanese and English text in the interface font, antialiased, as a document window shows it
// at 125 % scale on 1080 lines and at 250 % on 2160 (Wine draws smaller text unsmoothed).
ui::TBitmap TextPage(int width, int height) {
    ui::TBitmap picture(width, height);
    ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
    ui::SelectObjectScope selectBitmap(dc.get(), picture.Handle());
    RECT all{0, 0, width, height};
    ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ui::UniqueFont font(::CreateFontW(-18 * height / 1080, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                      ANTIALIASED_QUALITY, 0, L"ＭＳ Ｐゴシック"));
    ui::SelectObjectScope selectFont(dc.get(), font.get());
    std::wstring text;
    for (int i = 0; text.size() < static_cast<size_t>(width) * height / 60; ++i)
        text += L"クリップボードの画像を記録します。Recording the clipboard image number " + std::to_wstring(i) +
                L" as PNG, 24-bit colour; ファイル名は Image_" + std::to_wstring(10000 + i) + L".PNG です。 ";
    RECT column{16, 8, width - 16, height};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &column, DT_WORDBREAK | DT_NOPREFIX);
    ::GdiFlush();
    return picture;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// libpng at its defaults: zlib level 6, the five filters tried on every row.
std::vector<uint8_t> LibpngDefault(const ui::TBitmap& picture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < picture.Height(); ++y)
        png_write_row(png,
                      reinterpret_cast<png_const_bytep>(picture.Pixels() + static_cast<size_t>(y) * picture.Width()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

size_t Bmp24Size(const ui::TBitmap& picture) {
    return sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) +
           (static_cast<size_t>(picture.Width()) * 3 + 3) / 4 * 4 * picture.Height();
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::StartApplication();
    const ui::TBitmap window = MainWindowShot();
    {
        // The first file of a run finds no memory kept from an earlier one.
        const ui::TBitmap first = WindowsOverDesktop(window, 1920, 1080);
        std::printf("first file of the run, 1920x1080 windows over desktop: %.1f ms\n",
                    bench::Milliseconds([&] { imagefile::EncodePng(first, imagefile::PngFormat::Rgb24); }));
    }
    std::printf("%-24s %9s %9s %6s %10s %10s %8s %8s\n", "picture", "ours ms", "libpng", "speed", "ours B", "libpng B",
                "vs png", "vs BMP");
    const struct { int width, height; } sizes[] = {{1920, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        const struct {
            const char* name;
            ui::TBitmap picture;
        } pictures[] = {{"windows over desktop", WindowsOverDesktop(window, size.width, size.height)},
                        {"text page", TextPage(size.width, size.height)}};
        for (const auto& p : pictures) {
            std::vector<uint8_t> ours, reference;
            const auto [oursMs, referenceMs] = bench::MedianMillisecondsByTurns(
                repetitions, [&] { ours = imagefile::EncodePng(p.picture, imagefile::PngFormat::Rgb24); },
                [&] { reference = LibpngDefault(p.picture); });
            std::printf("%4dx%-4d %-14s %9.1f %9.1f %5.2fx %10zu %10zu %+7.1f%% %7.2f%%\n", size.width, size.height,
                        p.name, oursMs, referenceMs, referenceMs / oursMs, ours.size(), reference.size(),
                        100.0 * ours.size() / reference.size() - 100, 100.0 * ours.size() / Bmp24Size(p.picture));
            std::fflush(stdout);
        }
    }
    return 0;
}
