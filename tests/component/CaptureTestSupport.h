#pragma once
// What the capture tests need: windows of their own painted with known patterns (on a
// thread of their own, so they repaint while the program under test sleeps), synthetic
// mouse and key input, timed input steps that run inside modal loops, and screen grabs.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/Bitmap.h"

namespace capturetest {

// The colour of pixel (x, y) of a pattern window painted with seed, in window coordinates.
COLORREF PatternPixel(int seed, int x, int y);

struct WindowPlan {
    RECT rect;     // screen rectangle of the whole window
    int seed = 1;  // pattern
    std::wstring title;
    bool topmost = false;
    bool mdiChild = false;  // an MDI frame at rect holding one MDI child painted with the pattern
    bool framed = false;    // a caption and sizing border drawn by the system around the pattern
};

// Pattern windows, created, shown and served by a thread of their own.
class PatternWindows {
public:
    explicit PatternWindows(std::vector<WindowPlan> plans);
    ~PatternWindows();
    PatternWindows(const PatternWindows&) = delete;
    PatternWindows& operator=(const PatternWindows&) = delete;
    // The window of plan i (for an MDI plan: the MDI child).
    HWND operator[](size_t i) const { return windows_[i]; }
    HWND MdiFrame(size_t i) const { return frames_[i]; }
    // Has window i repaint itself with another pattern (without waiting for it).
    void Repaint(size_t i, int seed) const;

private:
    void Run(std::vector<WindowPlan> plans);
    std::vector<HWND> windows_;
    std::vector<HWND> frames_;
    DWORD threadId_ = 0;
    std::thread thread_;
};

// Every monitor, in screen coordinates (SM_XVIRTUALSCREEN and so on).
RECT VirtualScreenRect();

// True when the screen shows window's pattern at its client centre (waits up to 3 s).
bool WaitUntilShown(HWND window, int seed);

ui::TBitmap GrabScreen(const RECT& r);
ui::TBitmap Crop(const ui::TBitmap& image, const RECT& r);
ui::TBitmap ClipboardImage();
std::vector<UINT> ClipboardFormats();
// Pixels of a that differ from b (sizes must match; otherwise -1).
long long DifferentPixels(const ui::TBitmap& a, const ui::TBitmap& b);
// Pixels of the image that differ from pattern seed as seen from window origin (ox, oy).
long long PatternMismatches(const ui::TBitmap& image, int seed, int ox, int oy);

void MoveMouseTo(int x, int y);
void MouseButton(bool down, int button = 0);
void PressKey(WORD key);
// Presses or releases a key alone (a modifier held over other input).
void HoldKey(WORD key, bool down);

// Runs each step on a thread timer, interval ms apart, so steps run inside a modal loop.
class TimedSteps {
public:
    TimedSteps(std::vector<std::function<void()>> steps, int intervalMs = 60);
    ~TimedSteps();
    bool Done() const { return next_ >= steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
};

// Timed steps of a rectangle drag from `from` to `to` inside the selection form's modal loop:
// press, two moves, the beforeRelease steps, the release steps, then a pause and a cancel
// of any selection form that a failed drive left open, so that no test hangs.
std::vector<std::function<void()>> RectangleDrag(POINT from, POINT to, std::vector<std::function<void()>> beforeRelease,
                                                 std::vector<std::function<void()>> release);
std::vector<std::function<void()>> ReleaseButton();
void CancelLeftoverSelection();

// A pattern window's own thread makes it the foreground window, as a program the user
// clicks would; BringToFront also waits until the system says so.
void AskToComeToFront(HWND window);
bool BringToFront(HWND window);
int GdiObjects();

}  // namespace capturetest
