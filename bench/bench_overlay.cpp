// Hotkey to frozen overlay: from Ctrl+Alt+R's WM_HOTKEY until the selection form covers every
// monitor with its frozen image painted, against a bare BitBlt of the virtual screen into a
// compatible bitmap measured in the same run. The command's own 300 ms pause (other programs
// repaint what the hidden main window uncovered) is part of the total and shown apart.
//   bench_overlay [repetitions]      (scripts/bench.sh; tests/scripts/on_two_monitors.sh
//                                     runs it on two monitors)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "ui/Handles.h"

namespace {

constexpr double kRepaintPauseMs = 300;

std::chrono::steady_clock::time_point overlayShown;

// A timer message comes after the paint messages: when it arrives inside the selection
// form's modal loop, the overlay is on the screen and painted. It then ends the selection.
void CALLBACK OverlayShown(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    overlayShown = std::chrono::steady_clock::now();
    HWND selection = ::FindWindowW(L"TVantorelCapture", nullptr);
    if (!selection || !::IsWindowVisible(selection)) std::fprintf(stderr, "no overlay on the screen\n");
    ::PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
}

RECT VirtualScreen() {
    int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void BareBitBlt(const RECT& r) {
    ui::WindowDC screen(nullptr);
    int w = r.right - r.left, h = r.bottom - r.top;
    ui::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), w, h));
    ui::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    ui::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, w, h, screen.get(), r.left, r.top, SRCCOPY);
    ::GdiFlush();
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bench::StartApplication();
    TVantorelForm form;
    form.Show();
    const RECT desk = VirtualScreen();
    // A warm-up run, then the median of the runs; each time ends when the overlay is painted
    // (the Esc that follows and the main window's return are not counted).
    std::vector<double> times;
    for (int i = 0; i <= repetitions; ++i) {
        ::SetTimer(nullptr, 0, 0, OverlayShown);
        auto start = std::chrono::steady_clock::now();
        ::SendMessageW(form.Handle(), WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'R'));
        if (i > 0) times.push_back(std::chrono::duration<double, std::milli>(overlayShown - start).count());
    }
    std::sort(times.begin(), times.end());
    double overlay = times[times.size() / 2];
    double bare = bench::MedianMilliseconds(repetitions * 3, [&] { BareBitBlt(desk); });
    double own = overlay - kRepaintPauseMs;
    std::printf("virtual screen %ldx%ld at (%ld, %ld), %d monitor(s)\n", desk.right - desk.left, desk.bottom - desk.top,
                desk.left, desk.top, ::GetSystemMetrics(SM_CMONITORS));
    std::printf(
        "bare BitBlt %8.1f ms | hotkey to frozen overlay %8.1f ms, of which the repaint pause %.0f ms"
        " | overlay less the pause %8.1f ms (%.2fx the bare BitBlt)\n",
        bare, overlay, kRepaintPauseMs, own, own / bare);
    return 0;
}
