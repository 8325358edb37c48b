// Capture cost from the grab to the bitmap on the clipboard, as a ratio to a bare BitBlt of
// the same rectangle into a compatible bitmap, measured in the same run.
//   bench_capture [iterations]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "capture/ScreenGrab.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Handles.h"

namespace {

double MillisecondsPerRun(int iterations, const std::function<void()>& run) {
    run();  // warm-up
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) run();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / iterations;
}

void BareBitBlt(HDC source, const RECT& r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    ui::UniqueBitmap bitmap(::CreateCompatibleBitmap(source, w, h));
    ui::UniqueDC memory(::CreateCompatibleDC(source));
    ui::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, w, h, source, r.left, r.top, SRCCOPY);
}

// The rectangle path: freeze the whole source, then copy the selection out of the frozen image.
void RectanglePath(HDC format, HDC source, int width, int height, const RECT& r) {
    ui::TBitmap frozen;
    frozen.CopyFrom(source, 0, 0, width, height);
    ui::UniqueDC frozenDC(::CreateCompatibleDC(nullptr));
    ui::SelectObjectScope select(frozenDC.get(), frozen.Handle());
    capture::CopyRectToClipboard(format, frozenDC.get(), r);
}

// What the clipboard write alone costs: a fresh bitmap of the size handed to the clipboard.
void ClipboardWriteAlone(HDC format, const RECT& r) {
    ui::UniqueBitmap bitmap(::CreateCompatibleBitmap(format, r.right - r.left, r.bottom - r.top));
    ui::Clipboard().SetBitmapHandle(std::move(bitmap));
}

void Report(const char* name, int width, int height, int iterations, HDC format, HDC source) {
    RECT r{0, 0, width, height};
    double bare = MillisecondsPerRun(iterations, [&] { BareBitBlt(source, r); });
    double window = MillisecondsPerRun(iterations, [&] { capture::CopyRectToClipboard(format, source, r); });
    double rectangle = MillisecondsPerRun(iterations, [&] { RectanglePath(format, source, width, height, r); });
    double clipboard = MillisecondsPerRun(iterations, [&] { ClipboardWriteAlone(format, r); });
    std::printf(
        "%-28s %4dx%-4d bare BitBlt %8.2f ms | window path %8.2f ms (%.2fx) | rectangle path %8.2f ms (%.2fx)"
        " | of which clipboard write %8.2f ms\n",
        name, width, height, bare, window, window / bare, rectangle, rectangle / bare, clipboard);
}

}  // namespace

int main(int argc, char** argv) {
    int iterations = argc > 1 ? std::atoi(argv[1]) : 20;
    ui::Application().Initialize();
    ui::WindowFrameDC screen(::GetDesktopWindow());
    int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    Report("screen", cx, cy, iterations, screen.get(), screen.get());

    // A 4K source: a memory surface in the screen's format.
    ui::UniqueBitmap big(::CreateCompatibleBitmap(screen.get(), 3840, 2160));
    ui::UniqueDC bigDC(::CreateCompatibleDC(screen.get()));
    ui::SelectObjectScope select(bigDC.get(), big.get());
    ::PatBlt(bigDC.get(), 0, 0, 3840, 2160, WHITENESS);
    Report("memory surface (4K screen)", 3840, 2160, iterations, screen.get(), bigDC.get());
    return 0;
}
