// Writing screenshots as PNG: our encoder against libpng with zlib at its default level (and
// its default adaptive filters) on the same pictures, with the sizes against libpng's file and
// against a 24-bit BMP. Each picture is timed cold and warm. Cold is the first picture of a
// fresh process: each encoder in a process of its own, which has no memory kept from an
// earlier picture. Warm is the steady state of a burst of recordings: the two by turns,
// medians after a first run of each.
// The pictures, at 1920 x 1080 and 3840 x 2160:
// - real screen content: the GNOME help's screenshots laid out over a photograph, in a light
//   and a dark theme (scripts/bench_corpus.sh makes them from Debian's packages; their folder
//   is in VANTOREL_BENCH_CORPUS);
// - a page of coloured text as ClearType draws it, light and dark;
// - the program's own window pasted over a desktop gradient, and a page of grey-smoothed text.
//   bench_png [repetitions]
//   bench_png --cold <picture> <width> <height> <ours|libpng>
//       (one file in this fresh process; its time in microseconds is the exit code)
#include <windows.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "imagefile/BmpFile.h"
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

struct TextColours {
    uint32_t page, body, heading, link, code;
};
constexpr TextColours kLightPage{0xFFFFFF, 0x202124, 0x1A4D8F, 0x1A0DAB, 0xB3261E};
constexpr TextColours kDarkPage{0x1E1E1E, 0xD4D4D4, 0x569CD6, 0x4FC1FF, 0xCE9178};

uint32_t Mix(uint32_t page, uint32_t ink, int shift, unsigned coverage) {
    const int from = page >> shift & 0xFF, to = ink >> shift & 0xFF;
    return static_cast<uint32_t>(from + (to - from) * static_cast<int>(coverage) / 255) << shift;
}

// A page of coloured text as ClearType draws it on a panel of red, green and blue stripes:
// each glyph's coverage taken at three times the width (the font stretched to match), smoothed
// over neighbouring thirds, each third giving one channel. Headings, body text, links and
// code in the colours of a web page (or of a dark theme), at 125 % on 1080 lines and 250 %
// on 2160.
ui::TBitmap ClearTypePage(int width, int height, const TextColours& colours) {
    const int wide = width * 3;
    ui::TBitmap coverage(wide, height);  // white text on black: any channel is the coverage
    std::vector<uint32_t> rowInk(height, colours.body);
    {
        ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
        ui::SelectObjectScope selectBitmap(dc.get(), coverage.Handle());
        RECT all{0, 0, wide, height};
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetTextColor(dc.get(), RGB(255, 255, 255));
        ::SetBkMode(dc.get(), TRANSPARENT);
        const int fontHeight = 18 * height / 1080;
        TEXTMETRICW metrics{};
        {
            ui::UniqueFont plain(::CreateFontW(-fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                               ANTIALIASED_QUALITY, 0, L"ＭＳ Ｐゴシック"));
            ui::SelectObjectScope selectFont(dc.get(), plain.get());
            ::GetTextMetricsW(dc.get(), &metrics);
        }
        ui::UniqueFont font(::CreateFontW(-fontHeight, metrics.tmAveCharWidth * 3, 0, 0, FW_NORMAL, 0, 0, 0,
                                          DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"ＭＳ Ｐゴシック"));
        ui::SelectObjectScope selectFont(dc.get(), font.get());
        const int lineHeight = fontHeight * 3 / 2;
        std::wstring prose;
        for (int i = 0; prose.size() < 4000; ++i)
            prose += L"クリップボードの画像を記録します。Recording the clipboard image number " + std::to_wstring(i) +
                     L" as PNG, 24-bit colour; ファイル名は Image_" + std::to_wstring(10000 + i) +
                     L".PNG です。 See the settings page, " + std::to_wstring(i * 7 % 31) + L" items. ";
        for (int line = 0, y = 8; y + lineHeight <= height; ++line, y += lineHeight) {
            const uint32_t ink = line % 10 == 0   ? colours.heading
                                 : line % 10 == 4 ? colours.link
                                 : line % 10 == 7 ? colours.code
                                                  : colours.body;
            std::fill(rowInk.begin() + y, rowInk.begin() + y + lineHeight, ink);
            // Each line a different stretch of the prose, as a page has.
            const std::wstring text = prose.substr(static_cast<size_t>(line) * 61 % (prose.size() / 2), 160);
            ::TextOutW(dc.get(), 48, y, text.c_str(), static_cast<int>(text.size()));
        }
        ::GdiFlush();
    }
    ui::TBitmap page(width, height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* thirds = coverage.Pixels() + static_cast<size_t>(y) * wide;
        auto at = [&](int i) { return thirds[std::clamp(i, 0, wide - 1)] & 0xFF; };
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const int i = 3 * x + channel;
                const unsigned c = (at(i - 2) + 2 * at(i - 1) + 3 * at(i) + 2 * at(i + 1) + at(i + 2)) / 9;
                pixel |= Mix(colours.page, rowInk[y], 16 - 8 * channel, c);
            }
            page.Pixels()[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    return page;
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

// The real pictures' folder, ending in '\\'; empty when there is none.
std::wstring CorpusFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"VANTOREL_BENCH_CORPUS", folder, MAX_PATH)) return {};
    return std::wstring(folder) + L"\\";
}

ui::TBitmap MakePicture(const std::string& name, int width, int height) {
    if (name.rfind("docs-", 0) == 0) {
        const std::wstring file = CorpusFolder() + std::wstring(name.begin(), name.end()) + L"-" +
                                  std::to_wstring(width) + L"x" + std::to_wstring(height) + L".bmp";
        return imagefile::ReadBmpFile(file);
    }
    if (name == "cleartype-light") return ClearTypePage(width, height, kLightPage);
    if (name == "cleartype-dark") return ClearTypePage(width, height, kDarkPage);
    if (name == "window-desktop") return WindowsOverDesktop(MainWindowShot(), width, height);
    return TextPage(width, height);
}

std::vector<uint8_t> Encode(const std::string& encoder, const ui::TBitmap& picture) {
    return encoder == "libpng" ? LibpngDefault(picture) : imagefile::EncodePng(picture, imagefile::PngFormat::Rgb24);
}

// One picture by one encoder in a fresh process of this program: its time in milliseconds,
// carried out in the process's exit code as microseconds; nothing when it failed.
std::optional<double> ColdMilliseconds(const std::string& name, int width, int height, const std::string& encoder) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string arguments =
        " --cold " + name + " " + std::to_string(width) + " " + std::to_string(height) + " " + encoder;
    std::wstring command = L"\"" + std::wstring(self) + L"\"" + std::wstring(arguments.begin(), arguments.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    ui::UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD microseconds = 0;
    if (!::GetExitCodeProcess(process.hProcess, &microseconds) || microseconds == 0 || microseconds > 600'000'000u)
        return std::nullopt;
    return microseconds / 1000.0;
}

int ColdRun(const std::string& name, int width, int height, const std::string& encoder) {
    bench::StartApplication();
    const ui::TBitmap picture = MakePicture(name, width, height);
    const double ms = bench::Milliseconds([&] { Encode(encoder, picture); });
    return std::max(1, static_cast<int>(ms * 1000));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--cold")
        return ColdRun(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::StartApplication();
    std::vector<std::string> names;
    if (!CorpusFolder().empty())
        names = {"docs-light", "docs-dark"};
    else
        std::printf("no real pictures: VANTOREL_BENCH_CORPUS is not set (scripts/bench.sh sets it)\n");
    names.insert(names.end(), {"cleartype-light", "cleartype-dark", "window-desktop", "text-gray"});
    std::printf("%-26s %20s %20s %20s %20s\n", "", "cold: first file", "warm: median", "size", "vs BMP");
    std::printf("%-26s %6s %6s %6s %6s %6s %6s %9s %10s %8s %8s\n", "picture", "ours", "libpng", "speed", "ours",
                "libpng", "speed", "ours B", "libpng B", "vs png", "vs BMP");
    const ui::TBitmap window = MainWindowShot();
    const struct { int width, height; } sizes[] = {{1920, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        for (const std::string& name : names) {
            const ui::TBitmap picture = name == "window-desktop" ? WindowsOverDesktop(window, size.width, size.height)
                                                                 : MakePicture(name, size.width, size.height);
            const std::optional<double> coldOurs = ColdMilliseconds(name, size.width, size.height, "ours");
            const std::optional<double> coldLibpng = ColdMilliseconds(name, size.width, size.height, "libpng");
            std::vector<uint8_t> ours, reference;
            const auto [oursMs, referenceMs] = bench::MedianMillisecondsByTurns(
                repetitions, [&] { ours = Encode("ours", picture); }, [&] { reference = Encode("libpng", picture); });
            std::printf("%4dx%-4d %-16s %6.0f %6.0f %5.1fx %6.0f %6.0f %5.1fx %9zu %10zu %+7.1f%% %7.2f%%\n",
                        size.width, size.height, name.c_str(), coldOurs.value_or(0), coldLibpng.value_or(0),
                        coldOurs && coldLibpng ? *coldLibpng / *coldOurs : 0.0, oursMs, referenceMs,
                        referenceMs / oursMs, ours.size(), reference.size(),
                        100.0 * ours.size() / reference.size() - 100, 100.0 * ours.size() / Bmp24Size(picture));
            std::fflush(stdout);
        }
    }
    return 0;
}
