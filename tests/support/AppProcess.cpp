/*
 * Starts a copy of the built program as a separate process in the given folder and drives it from
 * outside. The constructor fills the process and thread handles, and the main window is then found
 * by polling for a visible window of the program's class in that process. Later calls post to that
 * window or wait on the process handle. The destructor ends a process that is still running and
 * closes both handles.
 */
#include "support/AppProcess.h"

#include "support/TestSupport.h"

namespace testsupport {

AppProcess::AppProcess(const std::wstring& folder, const std::wstring& exeName) {
    std::wstring exe = folder + exeName;
    ::CopyFileW((std::wstring(VANTOREL_BIN_DIR) + L"\\Vantorel.exe").c_str(), exe.c_str(), TRUE);
    STARTUPINFOW startup{sizeof(startup)};
    // The path is quoted so a folder with spaces stays one argument; CreateProcessW may write into
    // this buffer, hence a string's writable data rather than a literal.
    std::wstring commandLine = L"\"" + exe + L"\"";
    ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                     &info_);
}

AppProcess::~AppProcess() {
    // A null handle means the process never started, so there is nothing to end or close.
    if (info_.hProcess) {
        if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) Kill();
        ::CloseHandle(info_.hProcess);
        ::CloseHandle(info_.hThread);
    }
}

HWND AppProcess::WaitForMainWindow(int timeoutMs) {
    HWND found = nullptr;
    PumpUntil([&] { return (found = VisibleWindowOf(info_.dwProcessId, L"TVantorelForm")) != nullptr; }, timeoutMs);
    window_ = found;
    return window_;
}

int AppProcess::Close(int timeoutMs) {
    // Close needs a window to post to, so it looks for the main window first if none was found
    // yet.
    if (!window_) WaitForMainWindow();
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

int AppProcess::WaitForExit(int timeoutMs) {
    // Polls through PumpUntil instead of blocking on the handle; -1 when the process has not ended
    // within the time.
    if (!PumpUntil([&] { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs)) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<int>(code);
}

HWND AppProcess::FindChild(const std::wstring& caption) const {
    struct Search {
        const std::wstring* caption;
        HWND found;
    } search{&caption, nullptr};
    ::EnumChildWindows(
        window_,
        [](HWND wnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            // Asked, not read from the window's caption: an edit keeps its text to itself.
            wchar_t text[512] = {};
            DWORD_PTR copied = 0;
            ::SendMessageTimeoutW(wnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                                  &copied);
            // The first child whose text equals the caption exactly ends the enumeration; a
            // control that hangs gives up after two seconds and compares as empty text.
            if (*s->caption == text) {
                s->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Ends with exit code 9 and waits up to five seconds, so the handles can be closed on a finished
// process.
void AppProcess::Kill() {
    ::TerminateProcess(info_.hProcess, 9);
    ::WaitForSingleObject(info_.hProcess, 5000);
}

}  // namespace testsupport
