// Mouse move to repainted loupe: the selection form over every monitor, the cursor's moves
// handed to it as the mouse does (a pixel at a time and in jumps across the screen), each
// timed from the move to the end of the repaint it causes: the loupe, and the outline of what
// a click would take or, during a drag, the band. Also the form's start (frozen screen and
// window layout) for comparison with bench_overlay's figure, and the window layout's reading
// alone, the one step the start gained. A screen of 3840 x 2160:
//   VANTOREL_SCREEN=3840x2160 scripts/bench.sh (any size Xvfb takes)
//   bench_loupe [moves]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "bench/Timing.h"
#include "capture/VantorelCaptureForm.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Each move's time; the cursor's path: small steps with a jump every 50 moves.
std::vector<double> TimeMoves(TVantorelCapture& capture, int moves, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<double> times;
    int x = width / 3, y = height / 3;
    for (int i = 0; i < moves; ++i) {
        if (i % 50 == 49) {
            x = (x + width / 2 + 37) % width;
            y = (y + height / 2 + 23) % height;
        } else {
            x = (x + 1) % width;
            y = (y + (i % 3 == 0 ? 1 : 0)) % height;
        }
        const Clock::time_point start = Clock::now();
        capture.Image1MouseMove(0, x, y);
        ::UpdateWindow(capture.Image1.Handle());
        ::GdiFlush();
        times.push_back(Milliseconds(start, Clock::now()));
    }
    std::sort(times.begin(), times.end());
    return times;
}

void Report(const char* what, const std::vector<double>& times) {
    std::printf("%-28s median %6.2f ms | 99th percentile %6.2f ms | slowest %6.2f ms (%zu moves)\n", what,
                times[times.size() / 2], times[times.size() * 99 / 100], times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    bench::StartApplication();
    TVantorelForm owner;
    const RECT area{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const Clock::time_point start = Clock::now();
    TVantorelCapture capture(&owner);
    capture.Show();
    ::UpdateWindow(capture.Image1.Handle());
    ::GdiFlush();
    const double started = Milliseconds(start, Clock::now());
    std::printf("virtual screen %ldx%ld: form with frozen screen and window layout up and painted in %.1f ms\n",
                area.right - area.left, area.bottom - area.top, started);
    const std::vector<capture::Monitor> monitors = capture::Monitors();
    const double layout =
        bench::MedianMilliseconds(21, [&] { capture::TWindowLayout::OfScreen(capture.Handle(), monitors); });
    std::printf("reading the window layout: %.2f ms\n", layout);
    TimeMoves(capture, 100, area);  // warm-up
    Report("move, outline and loupe:", TimeMoves(capture, moves, area));
    capture.Image1MouseDown(0, 0, 10, 10);
    Report("drag, band and loupe:", TimeMoves(capture, moves, area));
    return 0;
}
