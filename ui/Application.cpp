/*
 * Holds the one application object that Application() returns. Initialize sets up the common
 * controls and OLE, then creates the hidden owner window. Run shows the main form and pumps
 * messages through HandleMessage until WM_QUIT arrives. Every message passes through Dispatch.
 * There PreTranslate first offers keyboard messages to the form at the root of the target window,
 * through its PreviewKey and then dialog navigation unless OwnKeys is set. Any std::exception
 * thrown while handling the message becomes an error box through ShowException. MessageBox uses
 * MessageBoxHook when it is set; otherwise the box is owned by the active window or the owner
 * window.
 */
#include "ui/Application.h"

#include <commctrl.h>

#include "ui/Control.h"
#include "ui/Exception.h"
#include "ui/Form.h"

namespace ui {

// A function-local static is built on first use and destroyed at program exit, when its destructor
// also destroys the owner window.
TApplication& Application() {
    static TApplication app;
    return app;
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
    if (owner_) ::DestroyWindow(owner_);
}

void TApplication::Initialize() {
    // Once the owner window exists, a second call does nothing.
    if (owner_) return;
    INITCOMMONCONTROLSEX icc{
        sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    // Forms are owned by this window, which is never shown: owned windows get no task-bar button.
    owner_ = ::CreateWindowExW(0, OwnWindowClass(L"TApplication"), title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void TApplication::SetTitle(const std::wstring& title) {
    title_ = title;
    // Before Initialize the title is only stored; Initialize then creates the owner window with
    // it.
    if (owner_) ::SetWindowTextW(owner_, title.c_str());
}

std::wstring TApplication::ExeName() const {
    if (!exeName_.empty()) return exeName_;
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the buffer size when the path was cut, so a smaller result means
    // it fit. Otherwise the buffer doubles (260, 520, 1040, ...) and the call is retried.
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool TApplication::HelpCommand(UINT command, ULONG_PTR data) {
    HWND wnd = mainForm_ ? mainForm_->Handle() : owner_;
    return ::WinHelpW(wnd, HelpFile.c_str(), command, data) != FALSE;
}

bool TApplication::PreTranslate(MSG& msg) {
    // Only keyboard messages are previewed; all others go straight to TranslateMessage and
    // DispatchMessageW.
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    auto* form = dynamic_cast<TForm*>(TControl::FromHandle(root));
    if (!form) return false;
    if (form->PreviewKey(msg)) return true;
    if (form->OwnKeys) return false;
    // A true result from IsDialogMessageW means it consumed the message, so Dispatch must not
    // dispatch it again.
    return ::IsDialogMessageW(root, &msg) != FALSE;
}

void TApplication::Dispatch(MSG& msg) {
    // Exceptions are caught per message, so one failing handler shows a box and the loop keeps
    // running.
    try {
        if (!PreTranslate(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

bool TApplication::HandleMessage() {
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on error. Both end this loop, and the quit is posted
    // anew so that any loop running outside this one also sees it.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    Dispatch(msg);
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Drains only what is already queued, without waiting. A WM_QUIT stops the drain and is
        // put back for Run's loop.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

int TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    while (HandleMessage()) {
    }
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return 0;
}

int TApplication::MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (MessageBoxHook) return MessageBoxHook(text, caption, flags);
    HWND active = ::GetActiveWindow();
    // With no active window, the hidden owner window owns the box.
    return ::MessageBoxW(active ? active : owner_, text.c_str(), caption.c_str(), flags);
}

void TApplication::ShowException(const std::exception& e) {
    std::wstring text;
    // An Exception supplies its own wide message. For any other exception each byte of what()
    // becomes one wide character, with no code-page conversion.
    if (auto* ours = dynamic_cast<const Exception*>(&e)) {
        text = ours->Message();
    } else {
        std::string what = e.what();
        text.assign(what.begin(), what.end());
    }
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

}  // namespace ui
