/*
 * Pattern windows that the tests can recognise on screen, plus synthetic input and readers for the
 * screen and the clipboard. PatternWindows registers three window classes once. A thread of its
 * own then creates each planned window, signals the constructor, and pumps messages until the
 * destructor posts WM_QUIT. Each window paints PatternPixel for the seed kept in its
 * GWLP_USERDATA, so the windows, WaitUntilShown and PatternMismatches agree on every colour.
 * TimedSteps runs input steps from a thread timer on the test thread, one step per tick, through a
 * single running pointer, so only the last one constructed is ticked.
 */
#include "component/CaptureTestSupport.h"

#include <future>

#include "support/TestSupport.h"
#include "ui/Clipboard.h"
#include "ui/Handles.h"

namespace capturetest {

namespace {

// The seed lives in the window's user data; Repaint changes it there and the next WM_PAINT uses
// it.
int SeedOf(HWND window) { return static_cast<int>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

void PaintPattern(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    // A bitmap the size of the client area, filled pixel by pixel and then drawn in one go.
    ui::TBitmap pattern(client.right, client.bottom);
    int seed = SeedOf(window);
    for (int y = 0; y < pattern.Height(); ++y) {
        for (int x = 0; x < pattern.Width(); ++x) {
            COLORREF c = PatternPixel(seed, x, y);
            // PatternPixel gives a COLORREF (0x00BBGGRR) but the bitmap holds 0xRRGGBB, so the
            // channels are reordered; PatternMismatches packs its expected values the same way.
            pattern.Pixels()[static_cast<size_t>(y) * pattern.Width() + x] =
                (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    pattern.Draw(dc, 0, 0);
    ::EndPaint(window, &ps);
}

// Private message posted by AskToComeToFront, so SetForegroundWindow runs on the window's own
// thread.
constexpr UINT kComeToFront = WM_APP + 41;

LRESULT CALLBACK PatternProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kComeToFront) {
        ::SetForegroundWindow(window);
        return 0;
    }
    if (msg == WM_PAINT) {
        PaintPattern(window);
        return 0;
    }
    // Reporting the background as erased means nothing but the pattern is drawn into the client
    // area.
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcW(window, msg, wp, lp);
}

LRESULT CALLBACK MdiChildProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PaintPattern(window);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefMDIChildProcW(window, msg, wp, lp);
}

// DefFrameProcW needs the MDI client, which CreatePatternWindow stores in the frame's user data
// right after creating it; messages handled before that pass a null client.
LRESULT CALLBACK MdiFrameProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    auto client = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return ::DefFrameProcW(window, client, msg, wp, lp);
}

// Runs once per process, on the thread that calls the PatternWindows constructor, before the
// window thread starts.
void RegisterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSEXW wc{sizeof(wc)};
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = PatternProc;
    wc.lpszClassName = L"CapturePattern";
    ::RegisterClassExW(&wc);
    wc.lpfnWndProc = MdiChildProc;
    wc.lpszClassName = L"CapturePatternMdiChild";
    ::RegisterClassExW(&wc);
    wc.lpfnWndProc = MdiFrameProc;
    // The brush is set only now, so the two pattern classes have none and only the MDI frame's
    // workspace gets a system fill.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = L"CapturePatternMdiFrame";
    ::RegisterClassExW(&wc);
}

// frame is null for a plain pattern window; for an MDI plan it is the frame, which the window
// thread destroys instead of the child.
struct Created {
    HWND window;
    HWND frame;
};

Created CreatePatternWindow(const WindowPlan& plan) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const RECT& r = plan.rect;
    if (!plan.mdiChild) {
        // WS_POPUP makes the whole window client area, so the pattern covers rect; framed adds a
        // caption and borders, and the pattern then starts inside them. SW_SHOWNOACTIVATE leaves
        // activation where it was.
        HWND window = ::CreateWindowExW(plan.topmost ? WS_EX_TOPMOST : 0, L"CapturePattern", plan.title.c_str(),
                                        plan.framed ? WS_OVERLAPPEDWINDOW : WS_POPUP, r.left, r.top, r.right - r.left,
                                        r.bottom - r.top, nullptr, nullptr, instance, nullptr);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, plan.seed);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        return {window, nullptr};
    }
    HWND frame = ::CreateWindowExW(0, L"CapturePatternMdiFrame", L"MDI frame", WS_OVERLAPPEDWINDOW, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    // No window menu; MDI children get ids from 1000.
    CLIENTCREATESTRUCT ccs{nullptr, 1000};
    HWND client = ::CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0,
                                    frame, nullptr, instance, &ccs);
    ::SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client));
    // The client was created with zero size, so it is stretched over the frame's client area.
    RECT inFrame;
    ::GetClientRect(frame, &inFrame);
    ::MoveWindow(client, 0, 0, inFrame.right, inFrame.bottom, FALSE);
    // The child always sits at (10, 10) with 220 x 150 pixels inside the client; only the frame
    // follows plan.rect.
    HWND child = ::CreateWindowExW(WS_EX_MDICHILD, L"CapturePatternMdiChild", plan.title.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 10, 10, 220, 150, client, nullptr,
                                   instance, nullptr);
    ::SetWindowLongPtrW(child, GWLP_USERDATA, plan.seed);
    ::ShowWindow(frame, SW_SHOWNOACTIVATE);
    return {child, frame};
}

}  // namespace

// Worked: seed 1 at (0, 0) gives red 37, green 11, blue 91; the & 255 wraps each channel.
COLORREF PatternPixel(int seed, int x, int y) {
    return RGB((x * 7 + seed * 37) & 255, (y * 5 + seed * 11) & 255, (x ^ y ^ (seed * 91)) & 255);
}

PatternWindows::PatternWindows(std::vector<WindowPlan> plans) {
    RegisterClasses();
    std::promise<void> ready;
    auto started = ready.get_future();
    size_t count = plans.size();
    // Both vectors are sized before the thread starts, so the thread writes entries by index and
    // the vectors never reallocate while it runs.
    windows_.resize(count);
    frames_.resize(count);
    // ready is captured by reference; it stays alive because the constructor waits on started
    // before returning.
    thread_ = std::thread([this, plans = std::move(plans), &ready]() mutable {
        threadId_ = ::GetCurrentThreadId();
        for (size_t i = 0; i < plans.size(); ++i) {
            Created created = CreatePatternWindow(plans[i]);
            windows_[i] = created.window;
            frames_[i] = created.frame;
        }
        // Set only after every window exists, so the reads of windows_ after started.wait() see
        // filled entries.
        ready.set_value();
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // After WM_QUIT the windows are destroyed on the thread that created them, as Win32
        // requires; destroying an MDI frame takes its client and child with it.
        for (size_t i = 0; i < windows_.size(); ++i) ::DestroyWindow(frames_[i] ? frames_[i] : windows_[i]);
    });
    started.wait();
    // Waits up to 3 s per window for its pattern to appear; the result is not checked here.
    for (HWND window : windows_) WaitUntilShown(window, SeedOf(window));
}

PatternWindows::~PatternWindows() {
    ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    // The posted WM_QUIT ends the window thread's GetMessage loop; join then waits for the windows
    // to be destroyed.
    thread_.join();
}

void PatternWindows::Repaint(size_t i, int seed) const {
    ::SetWindowLongPtrW(windows_[i], GWLP_USERDATA, seed);
    ::InvalidateRect(windows_[i], nullptr, FALSE);
}

// Left and top are negative when a monitor lies left of or above the primary one.
RECT VirtualScreenRect() {
    int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<std::function<void()>> RectangleDrag(POINT from, POINT to, std::vector<std::function<void()>> beforeRelease,
                                                 std::vector<std::function<void()>> release) {
    // Each lambda is one timer tick. The second move goes 13 pixels right of and 7 above the
    // midpoint, so it is not the plain midpoint of the drag.
    std::vector<std::function<void()>> steps{
        [=] { MoveMouseTo(from.x, from.y); },
        [] { MouseButton(true); },
        [=] { MoveMouseTo((from.x + to.x) / 2 + 13, (from.y + to.y) / 2 - 7); },
        [=] { MoveMouseTo(to.x, to.y); },
    };
    steps.insert(steps.end(), beforeRelease.begin(), beforeRelease.end());
    steps.insert(steps.end(), release.begin(), release.end());
    // At the default 60 ms interval, these 40 empty ticks wait 2.4 s before the cancel.
    for (int i = 0; i < 40; ++i) steps.push_back([] {});
    steps.push_back(CancelLeftoverSelection);
    return steps;
}

std::vector<std::function<void()>> ReleaseButton() {
    return {[] { MouseButton(false); }};
}

void CancelLeftoverSelection() {
    // The window is found by its class name; the posted IDCANCEL is handled when that window's
    // thread next reads its messages.
    if (HWND selection = ::FindWindowW(L"TVantorelCapture", nullptr)) {
        ::PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
    }
}

bool WaitUntilShown(HWND window, int seed) {
    // The centre of the part of the client area that lies on the screen.
    RECT client;
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT screenRect = VirtualScreenRect();
    RECT visible;
    // Returns false at once when no part of the client area is on any monitor.
    if (!::IntersectRect(&visible, &client, &screenRect)) return false;
    POINT centre{(visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2};
    // The expected colour is in window coordinates, hence the offset from the client's screen
    // origin.
    COLORREF expected = PatternPixel(seed, centre.x - client.left, centre.y - client.top);
    // The windows live on their own thread: polling, not pumping, so that timed steps that
    // call this do not run the next step from inside.
    for (int waited = 0; waited < 3000; waited += 10) {
        ui::WindowDC screen(nullptr);
        if (::GetPixel(screen.get(), centre.x, centre.y) == expected) return true;
        ::Sleep(10);
    }
    // Reached after 300 polls of 10 ms each.
    return false;
}

// r is in screen coordinates; the result has r's size.
ui::TBitmap GrabScreen(const RECT& r) {
    ui::TBitmap image;
    ui::WindowDC screen(nullptr);
    image.CopyFrom(screen.get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    return image;
}

// r is in the image's coordinates and must lie inside it; the result has r's size.
ui::TBitmap Crop(const ui::TBitmap& image, const RECT& r) {
    ui::TBitmap part(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x) {
            part.Pixels()[static_cast<size_t>(y) * part.Width() + x] = image.Pixel(r.left + x, r.top + y);
        }
    }
    return part;
}

ui::TBitmap ClipboardImage() {
    ui::TBitmap image;
    // Returns an empty bitmap when the clipboard holds no CF_BITMAP.
    if (ui::Clipboard().HasFormat(CF_BITMAP)) ui::Clipboard().GetBitmap(image);
    return image;
}

std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    // EnumClipboardFormats works only while the clipboard is open, which the scope provides for
    // the loop. Starting from 0 and stopping at 0 lists every format in the order the system
    // reports them.
    ui::ClipboardScope scope;
    for (UINT format = ::EnumClipboardFormats(0); format; format = ::EnumClipboardFormats(format)) {
        formats.push_back(format);
    }
    return formats;
}

long long DifferentPixels(const ui::TBitmap& a, const ui::TBitmap& b) {
    // -1 tells a size mismatch apart from zero differing pixels.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    long long differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
    }
    return differing;
}

// (ox, oy) is where the image's top-left pixel lies in the window's coordinates; for example, a
// grab starting 5 pixels into the client passes ox 5.
long long PatternMismatches(const ui::TBitmap& image, int seed, int ox, int oy) {
    long long differing = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            COLORREF c = PatternPixel(seed, ox + x, oy + y);
            uint32_t expected = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            differing += image.Pixel(x, y) != expected;
        }
    }
    return differing;
}

void MoveMouseTo(int x, int y) {
    RECT desk = VirtualScreenRect();
    int cx = desk.right - desk.left, cy = desk.bottom - desk.top;
    // Absolute input is in 1/65536 of the whole desktop; find the value that lands on the pixel.
    int baseX = ((x - desk.left) * 65536 + cx - 1) / cx, baseY = ((y - desk.top) * 65536 + cy - 1) / cy;
    // The mapping back to pixels can land one off, so up to nine neighbouring values are tried,
    // centre first, stopping once the cursor is on the pixel; if none lands, the last move stands.
    for (int dy : {0, 1, -1}) {
        for (int dx : {0, 1, -1}) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dx = baseX + dx;
            input.mi.dy = baseY + dy;
            input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
            ::SendInput(1, &input, sizeof(input));
            POINT at;
            ::GetCursorPos(&at);
            if (at.x == x && at.y == y) return;
        }
    }
}

void MouseButton(bool down, int button) {
    // button indexes both tables: 0 left, 1 right, 2 middle.
    static constexpr DWORD kDown[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN};
    static constexpr DWORD kUp[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP};
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? kDown[button] : kUp[button];
    ::SendInput(1, &input, sizeof(input));
}

namespace {

// The arrows and the keys above them are extended keys on a real keyboard; sent without the
// flag they are the number pad's, which Shift turns into other keys.
DWORD ExtendedFlag(WORD key) {
    switch (key) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
            return KEYEVENTF_EXTENDEDKEY;
    }
    return 0;
}

}  // namespace

void PressKey(WORD key) {
    // Down and up go in one SendInput call, so no other input falls between them.
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[0].ki.dwFlags = ExtendedFlag(key);
    inputs[1].ki.dwFlags = ExtendedFlag(key) | KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void HoldKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // A single event; the key stays down until HoldKey(key, false).
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

namespace {
// The TimedSteps instance that Tick drives; each new instance replaces the previous one, and
// destruction clears it.
TimedSteps* running = nullptr;
}

TimedSteps::TimedSteps(std::vector<std::function<void()>> steps, int intervalMs) : steps_(std::move(steps)) {
    running = this;
    // A timer with no window: WM_TIMER goes to the constructing thread, and Tick runs whenever any
    // message loop there dispatches it, a modal loop included.
    timer_ = ::SetTimer(nullptr, 0, intervalMs, Tick);
}

TimedSteps::~TimedSteps() {
    ::KillTimer(nullptr, timer_);
    running = nullptr;
}

void CALLBACK TimedSteps::Tick(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks after the last step, and any that arrive after destruction, do nothing.
    if (!running || running->Done()) return;
    // next_ advances before the step runs, so a step that pumps messages and lets Tick run inside
    // it moves on to the next step instead of repeating itself.
    running->steps_[running->next_++]();
}

void AskToComeToFront(HWND window) { ::PostMessageW(window, kComeToFront, 0, 0); }

bool BringToFront(HWND window) {
    AskToComeToFront(window);
    // Pumps this thread's messages for up to 2000 ms; true once the system reports the window as
    // the foreground window.
    return testsupport::PumpUntil([window] { return ::GetForegroundWindow() == window; }, 2000);
}

// The number of GDI objects this process holds at the moment of the call.
int GdiObjects() { return static_cast<int>(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)); }

}  // namespace capturetest
