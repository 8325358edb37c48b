// How long the clipboard stays closed to other programs while a copied 3840 x 2160 PNG is
// taken in: from the start of the look at the change to the start of the decoding (the
// clipboard is closed by then), beside the whole take-in with the decoding. The reference is
// what any reader pays: opening the clipboard, having the system hand the data over
// (GetClipboardData), reading them once and closing it. Another process puts each PNG on the clipboard, as a
// browser would, so its bytes cross between processes as they do in use. Two pictures: a
// screen (few bytes) and a photograph-like one (many). Medians after a first run.
//   bench_clipboard [repetitions]
//   bench_clipboard --put <file>      (the other process: puts the file on the clipboard)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "imagefile/Png.h"
#include "ui/Clipboard.h"
#include "ui/FileIO.h"
#include "ui/Handles.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

// Windows of flat colours and lines of "text" over a gradient desktop.
ui::TBitmap ScreenPicture() {
    ui::TBitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t p = 0x204060 + static_cast<uint32_t>(y * 96 / kHeight) * 0x010101;
            if (x % 1200 > 100 && y % 900 > 80) p = (y % 24 < 14 && (x * 7 + y) % 11 < 5) ? 0x202020 : 0xF0F0F0;
            picture.Pixels()[static_cast<size_t>(y) * kWidth + x] = p;
        }
    return picture;
}

// Smooth colour with grain in every pixel, as a photograph has: it hardly compresses.
ui::TBitmap PhotoPicture() {
    ui::TBitmap picture(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t grain = seed >> 27;
            const uint32_t r = (x * 200 / kWidth + grain) & 0xFF, g = (y * 200 / kHeight + grain) & 0xFF,
                           b = ((x + y) * 100 / kWidth + grain) & 0xFF;
            picture.Pixels()[static_cast<size_t>(y) * kWidth + x] = r << 16 | g << 8 | b;
        }
    return picture;
}

int PutOnClipboard(const std::wstring& file) {
    const std::vector<uint8_t> png = ui::ReadWholeFile(file);
    if (!::OpenClipboard(nullptr)) return 1;
    ::EmptyClipboard();
    ui::UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, png.size()));
    if (memory) {
        ui::GlobalLockScope<uint8_t> bytes(memory.get());
        std::copy(png.begin(), png.end(), bytes.get());
    }
    if (memory && ::SetClipboardData(ui::PngClipboardFormat(), memory.get())) memory.release();
    ::CloseClipboard();
    return 0;
}

// Open, hand-over, one read of every byte, close: the least time any reader of the data holds
// the clipboard. (Under Wine the first read of the pages handed over costs about as much as the
// hand-over itself.)
double HandOverMilliseconds() {
    return bench::Milliseconds([] {
        if (!::OpenClipboard(nullptr)) return;
        if (HANDLE data = ::GetClipboardData(ui::PngClipboardFormat())) {
            ui::GlobalLockScope<const uint8_t> bytes(data);
            if (bytes.get()) {
                volatile uint32_t sum = std::accumulate(bytes.get(), bytes.get() + ::GlobalSize(data), 0u);
                (void)sum;
            }
        }
        ::CloseClipboard();
    });
}

// Runs this program again to put the file on the clipboard, and waits for it.
void PutFromAnotherProcess(const std::wstring& file) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --put \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    ui::UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
}

using Clock = std::chrono::steady_clock;
double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 2 && std::wstring(argv[1]) == L"--put") return PutOnClipboard(argv[2]);
    const int repetitions = argc > 1 ? std::max(1, _wtoi(argv[1])) : 7;
    bench::StartApplication();
    TVantorelForm form;  // not in the viewer chain: each change is taken in here, timed
    const std::wstring folder = bench::ScratchFolder(L"vantorel-bench-clipboard");
    std::printf("%-18s %9s %9s %13s %9s %15s\n", "3840x2160 PNG", "bytes", "held ms", "hand-over ms", "ratio",
                "with decode ms");
    const struct {
        const char* name;
        ui::TBitmap picture;
    } pictures[] = {{"screen", ScreenPicture()}, {"photograph-like", PhotoPicture()}};
    for (const auto& p : pictures) {
        const std::vector<uint8_t> png = imagefile::EncodePng(p.picture, imagefile::PngFormat::Rgb24);
        const std::wstring file = folder + L"picture.png";
        ui::WriteWholeFile(file, png.data(), png.size());
        std::vector<double> held, whole, handOver;
        for (int i = 0; i <= repetitions; ++i) {
            PutFromAnotherProcess(file);
            Clock::time_point decoding{};
            form.OnClipboardPngDecoding = [&] { decoding = Clock::now(); };
            const Clock::time_point start = Clock::now();
            form.TakeClipboardChange();
            const Clock::time_point end = Clock::now();
            if (decoding == Clock::time_point{} || form.ImageCurrent.Picture().Width() != kWidth) {
                std::printf("%s: the picture was not taken in\n", p.name);
                return 1;
            }
            if (i == 0) continue;  // a first run warms the caches
            held.push_back(MillisecondsBetween(start, decoding));
            whole.push_back(MillisecondsBetween(start, end));
            PutFromAnotherProcess(file);
            handOver.push_back(HandOverMilliseconds());
        }
        const double heldMs = bench::Median(held), handOverMs = bench::Median(handOver);
        std::printf("%-18s %9zu %9.1f %13.1f %8.2fx %15.1f\n", p.name, png.size(), heldMs, handOverMs,
                    heldMs / handOverMs, bench::Median(whole));
        std::fflush(stdout);
    }
    ::DeleteFileW((folder + L"picture.png").c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
