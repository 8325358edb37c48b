/*
 * Creates and runs the program's top-level windows. The constructor makes the window before the
 * font, so that the font is made at the window's own DPI; ChangeDpi keeps it current when
 * WM_DPICHANGED arrives. WndProc routes messages: the MessageMap first, then menu commands, dialog
 * OK and Cancel, DPI changes and closing, and anything else to TWinContainer. ShowModal runs a
 * nested message loop that ends once a modal result is set. Release and the destructor share
 * released_, so the window is destroyed once.
 */
#include "ui/Form.h"

#include <algorithm>
#include <utility>

#include "ui/Application.h"

namespace ui {

TForm::Params TForm::DialogParams(const wchar_t* className, TForm* owner) {
    Params params;
    params.className = className;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    params.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    params.owner = owner;
    return params;
}

TForm::TForm(const Params& params)
    : TWinContainer(nullptr), fontSpec_(params.font), scaled_(params.scaled), dpi_(SystemDpi()) {
    HWND owner = params.owner ? params.owner->Handle() : Application().OwnerWindow();
    CreateOwn(OwnWindowClass(params.className), params.style, params.exStyle, owner);
    dpi_ = WindowDpi(Handle());
    CreateFormFont();
}

void TForm::CreateFormFont() {
    font_.reset(::CreateFontW(-ToPixels(fontSpec_.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, fontSpec_.charset,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              fontSpec_.name.c_str()));
}

// Every figure keeps its size in inches: bounds and font are made again at the new DPI,
// then the form takes the rectangle the system suggests for it.
void TForm::ChangeDpi(int dpi, const RECT& suggested) {
    if (!scaled_ || dpi == dpi_) return;
    int oldDpi = std::exchange(dpi_, dpi);
    // The controls show the old font until they have the new one.
    UniqueFont oldFont = std::move(font_);
    CreateFormFont();
    FontChanged();
    // Laid out after the font, which sets the height of the page tabs.
    DpiChanged(oldDpi, dpi);
    SetPixelBounds(suggested);
    if (OnDpiChanged) OnDpiChanged();
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

TForm::~TForm() {
    // released_ is shared with Release, so a form already released is not destroyed again here.
    if (!released_ && Handle()) {
        released_ = true;
        ::DestroyWindow(Handle());
    }
}

void TForm::SetClientSize(int width, int height) {
    RECT rc{0, 0, ToPixels(width), ToPixels(height)};
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    // The size is given in design units and is the client area's. AdjustWindowRectForDpi adds the
    // frame, caption and menu bar at the window's DPI to give the outer size.
    AdjustWindowRectForDpi(rc, style, ::GetMenu(Handle()) != nullptr, exStyle, WindowDpi(Handle()));
    SetPixelSize(rc.right - rc.left, rc.bottom - rc.top);
}

void TForm::CenterOnScreen() {
    // The monitor under the mouse: where the menu, tray icon or button that opened the form
    // was clicked, so that with several monitors the form opens where the user is.
    // Centred on what the task bar leaves of it.
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    POINT cursor{};
    MONITORINFO info{sizeof(info)};
    if (::GetCursorPos(&cursor) && ::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &info))
        screen = info.rcWork;
    const RECT& r = PixelBounds();
    int width = r.right - r.left, height = r.bottom - r.top;
    // With a work area 0..1920 wide and a window 800 wide, x is 0 + (1920 - 800) / 2 = 560.
    int x = screen.left + (screen.right - screen.left - width) / 2;
    int y = screen.top + (screen.bottom - screen.top - height) / 2;
    SetPixelBounds({x, y, x + width, y + height});
}

void TForm::KeepInWorkArea() {
    RECT r = PixelBounds();
    MONITORINFO info{sizeof(info)};
    if (!::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return;
    const RECT& area = info.rcWork;
    // Shrinking first keeps clamp's upper bound at or above its lower one: in a work area 1366
    // wide, a window 1500 wide becomes 1366 and its left edge is clamped to the area's left.
    int width = std::min(r.right - r.left, area.right - area.left);
    int height = std::min(r.bottom - r.top, area.bottom - area.top);
    int x = std::clamp(static_cast<int>(r.left), static_cast<int>(area.left), static_cast<int>(area.right) - width);
    int y = std::clamp(static_cast<int>(r.top), static_cast<int>(area.top), static_cast<int>(area.bottom) - height);
    SetPixelBounds({x, y, x + width, y + height});
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    menu->AttachTo(Handle());
}

void TForm::Release() {
    if (released_) return;
    released_ = true;
    // closing_ is already true while OnDestroy runs. An exception from it is shown rather than
    // thrown, so the window is still destroyed after it.
    closing_ = true;
    if (Handle()) ::ShowWindow(Handle(), SW_HIDE);
    if (OnDestroy) {
        try {
            OnDestroy();
        } catch (const std::exception& e) {
            Application().ShowException(e);
        }
    }
    if (Handle()) ::DestroyWindow(Handle());
}

int TForm::ShowModal() {
    HWND owner = ::GetWindow(Handle(), GW_OWNER);
    // Only an owner that was enabled is disabled and later enabled again, so an owner that was
    // already disabled stays disabled.
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    ::SetForegroundWindow(Handle());
    // The loop ends when WndProc or SetModalResult sets a result, or when HandleMessage returns
    // false. In that last case the result is still mrNone, and mrCancel is returned.
    while (modalResult_ == mrNone && Application().HandleMessage()) {
    }
    modal_ = false;
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    Hide();
    if (owner) ::SetForegroundWindow(owner);
    return modalResult_ == mrNone ? mrCancel : modalResult_;
}

bool TForm::PreviewKey(const MSG& msg) {
    if (msg.message == WM_KEYUP && KeyPreview && OnKeyUpPreview) {
        WORD key = static_cast<WORD>(msg.wParam);
        OnKeyUpPreview(key, CurrentShiftState());
        // The handler may set the key to 0 to take the key-up for itself.
        if (key == 0) return true;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && menu_) {
        TShortCut pressed{static_cast<WORD>(msg.wParam), CurrentShiftState()};
        if (TMenuItem* item = menu_->FindShortCut(pressed)) {
            item->Click();
            return true;
        }
    }
    return false;
}

bool TForm::Activated(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
        return false;
    }
    // Losing activation recorded the focused child; it gets the focus back only while it is still
    // a child of ours, otherwise ActiveControl does, which WndProc has checked for null.
    HWND target = lastFocus_ && ::IsChild(Handle(), lastFocus_) ? lastFocus_ : ActiveControl->Handle();
    if (!target || !::IsWindowEnabled(target)) return false;
    ::SetFocus(target);
    return true;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (auto handler = MessageMap.find(msg); handler != MessageMap.end()) {
        TMessage message{msg, wp, lp, 0};
        handler->second(message);
        return message.Result;
    }
    switch (msg) {
        case WM_ACTIVATE:
            // A nonzero high word means the form is activated while minimised, and then no focus
            // is given. Returning 0 after Activated keeps the default handling from setting the
            // focus itself.
            if (ActiveControl && !HIWORD(wp) && Activated(wp)) return 0;
            break;
        case WM_COMMAND:
            // A menu command has no control handle and a high word of 0. An item that is not found
            // falls through to the checks below.
            if (lp == 0 && HIWORD(wp) == 0 && menu_) {
                if (TMenuItem* item = menu_->FindCommand(LOWORD(wp))) {
                    item->Click();
                    return 0;
                }
            }
            if (lp == 0 && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) && modal_) {
                modalResult_ = LOWORD(wp);
                return 0;
            }
            break;
        case WM_DPICHANGED:
            // The low word is the new DPI, and lParam points to the rectangle the system suggests.
            ChangeDpi(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_CLOSE:
            // WM_CLOSE never reaches the default handling, so the window is not destroyed here: a
            // modal form cancels, the main form ends the application, and any other form is only
            // hidden.
            if (modal_) {
                modalResult_ = mrCancel;
            } else if (Application().MainForm() == this) {
                closing_ = true;
                // An open menu's loop would swallow the quit message: the menu goes first.
                ::EndMenu();
                Hide();
                Application().Terminate();
            } else {
                Hide();
            }
            return 0;
    }
    return TWinContainer::WndProc(msg, wp, lp);
}

}  // namespace ui
