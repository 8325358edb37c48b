#include "ui/Form.h"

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

TForm::TForm(const Params& params) : TWinContainer(nullptr) {
    font_.reset(::CreateFontW(-params.font.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, params.font.charset,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              params.font.name.c_str()));
    HWND owner = params.owner ? params.owner->Handle() : Application().OwnerWindow();
    CreateOwn(OwnWindowClass(params.className), params.style, params.exStyle, owner);
}

TForm::~TForm() {
    if (!released_ && Handle()) {
        released_ = true;
        ::DestroyWindow(Handle());
    }
}

void TForm::SetClientSize(int width, int height) {
    RECT rc{0, 0, width, height};
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    ::AdjustWindowRectEx(&rc, style, ::GetMenu(Handle()) != nullptr, exStyle);
    SetBounds(Left(), Top(), rc.right - rc.left, rc.bottom - rc.top);
}

void TForm::CenterOnScreen() {
    int x = (::GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    SetBounds(x, y, Width(), Height());
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    menu->AttachTo(Handle());
}

void TForm::Release() {
    if (released_) return;
    released_ = true;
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
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    ::SetForegroundWindow(Handle());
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
            if (ActiveControl && !HIWORD(wp) && Activated(wp)) return 0;
            break;
        case WM_COMMAND:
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
        case WM_CLOSE:
            if (modal_) {
                modalResult_ = mrCancel;
            } else if (Application().MainForm() == this) {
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
