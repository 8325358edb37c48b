/*
 * Implements the control base and the container. Each window of ours runs OwnWindowProc, and each
 * stock control runs a subclass procedure. Both find the TControl through the window's user data
 * and pass messages to Dispatch and then to the virtual WndProc. A control keeps its bounds in
 * pixels_ at its form's DPI and converts them to and from design units through Dpi(). Setting
 * bounds moves the window and tells the parent. Containers hold their children in order, lay out
 * the aligned ones in Realign, and reflect their children's command, notify, draw, colour and
 * scroll messages back to them.
 */
#include "ui/Control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>

#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Exception.h"
#include "ui/Handles.h"

namespace ui {

unsigned CurrentShiftState() {
    unsigned shift = 0;
    // GetKeyState is negative while the key is down, as of the message being processed.
    if (::GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (::GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (::GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    return shift;
}

namespace {
// The same id is passed to both SetWindowSubclass and RemoveWindowSubclass.
constexpr UINT_PTR kSubclassId = 1;
}

// The one procedure of every window of ours; exceptions stop here and are shown.
LRESULT CALLBACK OwnWindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // lpCreateParams carries the this that CreateOwn passes; messages that arrive before
    // WM_NCCREATE find no control and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* control = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        control->Attach(wnd);
    }
    TControl* control = TControl::FromHandle(wnd);
    // After Detach the user data is 0, so late messages fall to the default procedure.
    if (!control) return ::DefWindowProcW(wnd, msg, wp, lp);
    try {
        return control->Dispatch(msg, wp, lp);
    } catch (const std::exception& e) {
        Application().ShowException(e);
        return 0;
    }
}

LRESULT CALLBACK StockSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    auto* control = reinterpret_cast<TControl*>(ref);
    try {
        return control->Dispatch(msg, wp, lp);
    } catch (const std::exception& e) {
        Application().ShowException(e);
        // After an exception, the stock control's own procedure still handles the message.
        return ::DefSubclassProc(wnd, msg, wp, lp);
    }
}

const wchar_t* OwnWindowClass(const wchar_t* name, UINT style, HBRUSH background) {
    // Keyed by class name, so each name is registered once per process; the name pointer is
    // returned unchanged.
    static std::map<std::wstring, bool> registered;
    if (!registered[name]) {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.style = style;
        wc.lpfnWndProc = OwnWindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        ::RegisterClassExW(&wc);
        registered[name] = true;
    }
    return name;
}

TControl::~TControl() {
    // Leaving the parent's list first keeps later layouts from reaching this object.
    if (parent_) parent_->RemoveChild(this);
    if (hwnd_) {
        HWND wnd = hwnd_;
        // Detaching before DestroyWindow clears the user data and the subclass, so the destroy
        // messages no longer dispatch into an object being destroyed.
        Detach();
        ::DestroyWindow(wnd);
    }
}

TControl* TControl::FromHandle(HWND wnd) {
    return wnd ? reinterpret_cast<TControl*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA)) : nullptr;
}

void TControl::Attach(HWND wnd) {
    hwnd_ = wnd;
    ::SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TControl::Detach() {
    if (!hwnd_) return;
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    if (stock_) ::RemoveWindowSubclass(hwnd_, StockSubclassProc, kSubclassId);
    hwnd_ = nullptr;
}

void TControl::CreateStock(const wchar_t* className, DWORD style, DWORD exStyle) {
    CreateStockWindow(className, style, exStyle);
    if (parent_) parent_->AddChild(this);
}

void TControl::RecreateStock() {
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd_, className, 64);
    // WS_CHILD and WS_VISIBLE are removed because CreateStockWindow adds them itself.
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_STYLE)) & ~(WS_CHILD | WS_VISIBLE);
    auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    // The old window's notifications while it goes (item deletions) still reach this object.
    ::DestroyWindow(hwnd_);
    CreateStockWindow(className, style, exStyle);
    // CreateStockWindow always makes the window visible, so a hidden control is hidden again.
    if (!visible_) ::ShowWindow(hwnd_, SW_HIDE);
}

void TControl::CreateStockWindow(const wchar_t* className, DWORD style, DWORD exStyle) {
    // ClientHandle may differ from Handle in containers that override it.
    HWND parentWnd = parent_ ? parent_->ClientHandle() : nullptr;
    DWORD childStyle = parentWnd ? WS_CHILD : 0;
    HWND wnd = ::CreateWindowExW(exStyle, className, L"", style | childStyle | WS_VISIBLE, pixels_.left, pixels_.top,
                                 pixels_.right - pixels_.left, pixels_.bottom - pixels_.top, parentWnd, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!wnd) throw Exception(L"ウィンドウを作成できません");
    // The subclass is installed only after creation, so messages sent during CreateWindowExW do
    // not reach this object.
    stock_ = true;
    Attach(wnd);
    ::SetWindowSubclass(wnd, StockSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // FALSE: the new window takes the parent's font without a redraw.
    if (parent_) ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(parent_->Font()), FALSE);
}

void TControl::CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parentOverride) {
    HWND parentWnd = parentOverride ? parentOverride : (parent_ ? parent_->ClientHandle() : nullptr);
    // A parentOverride without a parent_ adds no WS_CHILD.
    if (parent_) style |= WS_CHILD;
    HWND wnd =
        ::CreateWindowExW(exStyle, className, L"", style, pixels_.left, pixels_.top, pixels_.right - pixels_.left,
                          pixels_.bottom - pixels_.top, parentWnd, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!wnd) throw Exception(L"ウィンドウを作成できません");
    // Unlike a stock control, visible_ follows the WS_VISIBLE bit of the given style.
    visible_ = (style & WS_VISIBLE) != 0;
    if (parent_) parent_->AddChild(this);
}

LRESULT TControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // For stock controls, DefSubclassProc passes the message on so the control class's own
    // procedure runs.
    return stock_ ? ::DefSubclassProc(hwnd_, msg, wp, lp) : ::DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT TControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCDESTROY is a window's last message. The handle and the kind are kept because Detach
    // clears hwnd_ and removes the subclass.
    if (msg == WM_NCDESTROY) {
        HWND wnd = hwnd_;
        bool stock = stock_;
        Detach();
        return stock ? ::DefSubclassProc(wnd, msg, wp, lp) : ::DefWindowProcW(wnd, msg, wp, lp);
    }
    return WndProc(msg, wp, lp);
}

bool TControl::HandleMouse(UINT msg, WPARAM, LPARAM lp) {
    // Signed coordinates, which can be negative while the mouse is captured outside the client
    // area.
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    unsigned shift = CurrentShiftState();
    switch (msg) {
        case WM_LBUTTONDBLCLK:
            if (OnDblClick) {
                OnDblClick();
                // Returning true consumes the double click only when a handler exists.
                return true;
            }
            return false;
        case WM_MOUSEMOVE:
            if (OnMouseMove) OnMouseMove(shift, x, y);
            return false;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Button 0 is left, 1 is right and 2 is middle.
            if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, shift, x, y);
            return false;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (OnMouseUp) OnMouseUp(msg == WM_LBUTTONUP ? 0 : msg == WM_RBUTTONUP ? 1 : 2, shift, x, y);
            return false;
    }
    return false;
}

LRESULT TControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A minimized window reports a zero client size; laying out to it would squeeze every aligned
    // child into an empty area.
    if (msg == WM_SIZE && wp != SIZE_MINIMIZED) {
        // The default handling runs first, so Resized sees the new size.
        LRESULT result = DefaultProc(msg, wp, lp);
        Resized();
        return result;
    }
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && HandleMouse(msg, wp, lp)) return 0;
    if (msg == WM_KEYUP && OnKeyUp) {
        WORD key = static_cast<WORD>(wp);
        OnKeyUp(key, CurrentShiftState());
        // The handler may set key to 0 to swallow it, or replace it; the replaced key is what the
        // default procedure then sees.
        if (key == 0) return 0;
        wp = key;
    }
    return DefaultProc(msg, wp, lp);
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->Realign();
}

int TControl::Dpi() const { return parent_ ? parent_->Dpi() : kDesignDpi; }

int TControl::ToPixels(int units) const { return UnitsToPixels(units, Dpi()); }

int TControl::FromPixels(int pixels) const { return PixelsToUnits(pixels, Dpi()); }

// Each edge is rounded on its own, so controls that meet in figures meet on the screen.
RECT TControl::PixelsOf(int left, int top, int width, int height) const {
    // Negative widths and heights are clamped to 0 before conversion.
    return {ToPixels(left), ToPixels(top), ToPixels(left + std::max(width, 0)), ToPixels(top + std::max(height, 0))};
}

void TControl::InitBounds(int left, int top, int width, int height) { pixels_ = PixelsOf(left, top, width, height); }

void TControl::SetBounds(int left, int top, int width, int height) {
    SetPixelBounds(PixelsOf(left, top, width, height));
}

void TControl::SetPixelBounds(const RECT& pixels) {
    // Right and bottom are clamped so the rectangle is never inverted.
    RECT next{pixels.left, pixels.top, std::max(pixels.right, pixels.left), std::max(pixels.bottom, pixels.top)};
    // The skip applies only once a window exists; before that, the rectangle is stored and the
    // parent is told even when nothing changed.
    if (EqualRect(&next, &pixels_) && hwnd_) return;
    pixels_ = next;
    // The window's WM_SIZE then runs Resized().
    if (hwnd_) {
        ::SetWindowPos(hwnd_, nullptr, next.left, next.top, next.right - next.left, next.bottom - next.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (parent_) parent_->ChildBoundsChanged(this);
}

void TControl::SetPixelSize(int width, int height) {
    SetPixelBounds({pixels_.left, pixels_.top, pixels_.left + width, pixels_.top + height});
}

void TControl::MoveToPixels(int left, int top) {
    SetPixelBounds({left, top, left + pixels_.right - pixels_.left, top + pixels_.bottom - pixels_.top});
}

void TControl::DpiChanged(int oldDpi, int newDpi) {
    if (!parent_) return;
    // Each edge goes through units at the old DPI and back to pixels at the new one.
    auto rescale = [&](LONG pixels) { return UnitsToPixels(PixelsToUnits(pixels, oldDpi), newDpi); };
    const RECT& r = pixels_;
    if (align_ == TAlign::None) {
        SetPixelBounds({rescale(r.left), rescale(r.top), rescale(r.right), rescale(r.bottom)});
    } else {
        // The parent places an aligned control; only its size is a figure of its own.
        SetPixelSize(rescale(r.right - r.left), rescale(r.bottom - r.top));
    }
}

void TControl::FontChanged() {
    if (stock_ && parent_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_->Font()), TRUE);
}

SIZE TextExtentPixels(HWND wnd, const std::wstring& text) {
    WindowDC dc(wnd);
    // The window's own font is selected for measuring and is restored when the scope ends.
    SelectObjectScope font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
}

namespace {
// The DPI of the control a window belongs to; a window not of ours counts in pixels.
int DpiOf(HWND wnd) {
    TControl* control = TControl::FromHandle(wnd);
    return control ? control->Dpi() : kDesignDpi;
}
}  // namespace

SIZE TextExtent(HWND wnd, const std::wstring& text) {
    SIZE pixels = TextExtentPixels(wnd, text);
    int dpi = DpiOf(wnd);
    return {PixelsToUnitsCovering(pixels.cx, dpi), PixelsToUnitsCovering(pixels.cy, dpi)};
}

int ToPixels(HWND wnd, int units) { return UnitsToPixels(units, DpiOf(wnd)); }

void TControl::Resized() {
    if (OnResize) OnResize();
}

void TControl::SetVisible(bool visible) {
    // The window's real visibility is checked as well, so a window hidden by other means is shown
    // again.
    if (visible_ == visible && hwnd_ && (::IsWindowVisible(hwnd_) != FALSE) == visible) return;
    visible_ = visible;
    if (hwnd_) ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
    // Realigning lets aligned siblings take up or give back the space.
    if (parent_) parent_->Realign();
}

int TControl::WindowHeight() const {
    RECT rc{};
    ::GetWindowRect(hwnd_, &rc);
    // Each edge is converted and then subtracted, the same way Height() computes its result.
    return FromPixels(rc.bottom) - FromPixels(rc.top);
}

bool TControl::Enabled() const { return hwnd_ && ::IsWindowEnabled(hwnd_); }

void TControl::SetEnabled(bool enabled) {
    if (hwnd_) ::EnableWindow(hwnd_, enabled);
}

std::wstring TControl::Text() const {
    if (!hwnd_) return {};
    int n = ::GetWindowTextLengthW(hwnd_);
    // One extra character for the terminator; a negative copy count clamps to an empty string.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = ::GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
}

void TControl::SetText(const std::wstring& text) {
    if (hwnd_) ::SetWindowTextW(hwnd_, text.c_str());
}

// ---- TWinContainer ----

void TWinContainer::AddChild(TControl* child) {
    // A control that makes its window anew keeps its place among its siblings.
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
    // Only an aligned child changes the layout.
    if (child->Align() != TAlign::None) Realign();
}

void TWinContainer::RemoveChild(TControl* child) { std::erase(children_, child); }

HFONT TWinContainer::Font() const {
    // The font comes down the parent chain; the root falls back to DEFAULT_GUI_FONT.
    return Parent() ? Parent()->Font() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

RECT TWinContainer::LayoutRect() const {
    RECT rc{0, 0, 0, 0};
    // Without a window the rectangle is empty.
    if (Handle()) ::GetClientRect(Handle(), &rc);
    return rc;
}

namespace {
int PixelWidth(const TControl& c) { return c.PixelBounds().right - c.PixelBounds().left; }
int PixelHeight(const TControl& c) { return c.PixelBounds().bottom - c.PixelBounds().top; }
}  // namespace

// In pixels, so that aligned neighbours leave no gaps at any scale.
void TWinContainer::Realign() {
    RECT rc = LayoutRect();
    auto place = [](TControl* c, int l, int t, int w, int h) { c->SetPixelBounds({l, t, l + w, t + h}); };
    // Top and Bottom take the full remaining width, Left and Right the remaining height, and
    // Client the rest. With a 400×300 area, a Top of height 20 and a Left of width 100, the Top is
    // placed at (0,0,400,20), the Left at (0,20,100,300) and a Client at (100,20,400,300). Several
    // Client children each get that same rectangle.
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TControl* c : children_) {
            // Hidden children take no room.
            if (c->Align() != pass || !c->Visible()) continue;
            int w = rc.right - rc.left, h = rc.bottom - rc.top;
            switch (pass) {
                case TAlign::Top:
                    place(c, rc.left, rc.top, w, PixelHeight(*c));
                    rc.top += PixelHeight(*c);
                    break;
                case TAlign::Bottom:
                    place(c, rc.left, rc.bottom - PixelHeight(*c), w, PixelHeight(*c));
                    rc.bottom -= PixelHeight(*c);
                    break;
                case TAlign::Left:
                    place(c, rc.left, rc.top, PixelWidth(*c), h);
                    rc.left += PixelWidth(*c);
                    break;
                case TAlign::Right:
                    place(c, rc.right - PixelWidth(*c), rc.top, PixelWidth(*c), h);
                    rc.right -= PixelWidth(*c);
                    break;
                case TAlign::Client:
                    place(c, rc.left, rc.top, w, h);
                    break;
                case TAlign::None:
                    break;
            }
        }
    }
}

void TWinContainer::DpiChanged(int oldDpi, int newDpi) {
    TControl::DpiChanged(oldDpi, newDpi);
    // Own bounds come first, then the children's figures, then a layout in the new sizes.
    for (TControl* c : children_) c->DpiChanged(oldDpi, newDpi);
    Realign();
}

void TWinContainer::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : children_) c->FontChanged();
}

void TWinContainer::Resized() {
    // Layout runs before OnResize, so the handler sees the children already placed.
    Realign();
    TControl::Resized();
}

LRESULT TWinContainer::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            // Menu and accelerator commands have lp 0 and fall through.
            if (lp) {
                if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
                    child->HandleCommand(HIWORD(wp));
                    return 0;
                }
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lp);
            // Notifications from windows not of ours go to the default handling.
            if (TControl* child = FromHandle(header->hwndFrom)) return child->HandleNotify(header);
            break;
        }
        case WM_DRAWITEM: {
            // Menus draw their own items (their handle is no window).
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (item->CtlType == ODT_MENU) break;
            if (TControl* child = FromHandle(item->hwndItem); child && child->DrawItem(*item)) return TRUE;
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
                // A null brush leaves the colouring to the default.
                if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(brush);
            }
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lp) {
                if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
                    // lp is 0 for the window's own scroll bars, which are not reflected.
                    child->HandleScroll(LOWORD(wp));
                    return 0;
                }
            }
            break;
        case WM_MOVE:
        case WM_SIZE:
            // Skipped while minimized, so the iconic position is never stored.
            if (!Parent() && !::IsIconic(Handle())) {
                // A top-level window's own bounds follow whatever moved or sized it: the
                // user's drag, the system, another program.
                ::GetWindowRect(Handle(), &pixels_);
            }
            break;
    }
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
