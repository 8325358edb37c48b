#pragma once
// The application object: title, the hidden owner window that carries no task-bar button,
// the message loop, message boxes and the standard error box.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace ui {

class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    std::wstring Title() const { return title_; }
    void SetTitle(const std::wstring& title);

    // The executable's full path; tests point it at a temporary folder.
    std::wstring ExeName() const;
    void SetExeName(const std::wstring& path) { exeName_ = path; }

    std::wstring HelpFile;
    bool HelpCommand(UINT command, ULONG_PTR data);

    HWND OwnerWindow() const { return owner_; }
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }

    // Runs the loop until the main form closes; returns the exit code.
    int Run();
    void Terminate() { ::PostQuitMessage(0); }
    // Handles one message; false once WM_QUIT arrives (it is posted again for the outer loop).
    bool HandleMessage();
    void ProcessMessages();

    int MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);
    void ShowException(const std::exception& e);

    // Tests answer message boxes here instead of a person.
    std::function<int(const std::wstring& text, const std::wstring& caption, UINT flags)> MessageBoxHook;

private:
    bool PreTranslate(MSG& msg);
    void Dispatch(MSG& msg);

    std::wstring title_;
    std::wstring exeName_;
    HWND owner_ = nullptr;
    TForm* mainForm_ = nullptr;
};

TApplication& Application();

}  // namespace ui
