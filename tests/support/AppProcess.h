#pragma once
// Vantorel.exe started as a process of its own from a folder of the test's.
#include <windows.h>

#include <string>

namespace testsupport {

class AppProcess {
public:
    // Copies the built program into the folder under the given name (unless a file of that
    // name is there: it may be running) and starts it.
    AppProcess(const std::wstring& folder, const std::wstring& exeName = L"Vantorel.exe");
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // The main window once it is up (null if it did not come up in time).
    HWND WaitForMainWindow(int timeoutMs = 15000);
    // Posts WM_CLOSE and waits for a normal exit; returns the exit code (or -1).
    int Close(int timeoutMs = 15000);
    // Waits for the process to end by itself; returns the exit code (or -1).
    int WaitForExit(int timeoutMs = 15000);
    void Kill();
    bool Exited() const { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }
    DWORD Id() const { return info_.dwProcessId; }
    HWND Window() const { return window_; }
    // A child control of the main window with this caption or text (null if none).
    HWND FindChild(const std::wstring& caption) const;

private:
    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
};

}  // namespace testsupport
