// A small helper the scripts and end-to-end tests run under Wine:
//   wintool idle              stay alive (keeps Wine's desktop and clipboard up)
//   wintool desktop           start Wine's desktop process, then exit
//   wintool close CLASS       post WM_CLOSE to the first top-level window of that class
//   wintool wait CLASS        wait (up to 30 s) until a window of that class is shown
//   wintool menu CLASS KEY    open the window's menu whose mnemonic is KEY, as Alt+KEY does
//   wintool click CLASS TEXT  click the button captioned TEXT in that window, as the mouse does
//   wintool text TEXT         put text on the clipboard
//   wintool hotkey KEY        press Ctrl+Alt+KEY, as the user does
//   wintool key KEY           press KEY alone (a letter: an open menu's mnemonic, say)
//   wintool mouse X Y [down|up]  move the cursor to screen point (X, Y), then press or
//                             release the left button there if asked
#include <windows.h>

#include <cwctype>
#include <string>

#include "support/TestSupport.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"

namespace {

HWND FindChildByText(HWND parent, const std::wstring& text) {
    struct Search {
        const std::wstring& text;
        HWND found = nullptr;
    } search{text};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t caption[256] = {};
            ::GetWindowTextW(child, caption, 256);
            if (s->text != caption) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    std::wstring command = argv[1];
    if (command == L"idle" || command == L"desktop") {
        // The first window of a session starts the desktop process; it must not inherit the
        // output pipes of a test runner, or the runner waits for it forever.
        ::GetDesktopWindow();
        HWND probe = ::CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ::DestroyWindow(probe);
        if (command == L"desktop") return 0;
        for (;;) ::Sleep(60000);
    }
    if (command == L"close" && argc >= 3) {
        HWND wnd = ::FindWindowW(argv[2], nullptr);
        if (!wnd) return 1;
        ::PostMessageW(wnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == L"wait" && argc >= 3) {
        for (int waited = 0; waited < 30000; waited += 100) {
            HWND wnd = ::FindWindowW(argv[2], nullptr);
            if (wnd && ::IsWindowVisible(wnd)) return 0;
            ::Sleep(100);
        }
        return 1;
    }
    if (command == L"menu" && argc >= 4) {
        HWND wnd = ::FindWindowW(argv[2], nullptr);
        if (!wnd) return 1;
        ::SetForegroundWindow(wnd);
        ::PostMessageW(wnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(::towlower(argv[3][0])));
        return 0;
    }
    if (command == L"click" && argc >= 4) {
        HWND wnd = ::FindWindowW(argv[2], nullptr);
        HWND button = wnd ? FindChildByText(wnd, argv[3]) : nullptr;
        if (!button) return 1;
        ::PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == L"hotkey" && argc >= 3) {
        testsupport::SendCtrlAltKey(static_cast<WORD>(::towupper(argv[2][0])));
        return 0;
    }
    if (command == L"key" && argc >= 3) {
        testsupport::PressKeys({static_cast<WORD>(::towupper(argv[2][0]))});
        return 0;
    }
    if (command == L"mouse" && argc >= 4) {
        ::SetCursorPos(std::stoi(argv[2]), std::stoi(argv[3]));
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing: the window under it hears of it
        if (argc >= 5) input.mi.dwFlags = std::wstring(argv[4]) == L"down" ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &input, sizeof(input));
        return 0;
    }
    if (command == L"text" && argc >= 3) {
        ui::Application().Initialize();
        ui::Clipboard().SetTextBuf(argv[2]);
        return 0;
    }
    return 2;
}
