#pragma once
// Helpers shared by the tests: temporary folders, files, message pumping.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace testsupport {

bool FileExists(const std::wstring& path);
// The names in the folder (which ends in '\'), sorted, without "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& folder);
// A shown top-level window of the class that the process owns; null when there is none.
HWND VisibleWindowOf(DWORD process, const std::wstring& className);

// Handles pending messages until the condition holds or the time runs out.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
void PumpFor(int ms);

// Puts text or a bitmap on the clipboard from this process.
void PutTextOnClipboard(const std::wstring& text);
// Puts the bytes on the clipboard as its only content, in the registered format "PNG".
void PutPngOnClipboard(const std::string& png);

// What an owner puts beside content it asks clipboard watchers not to keep (or to keep).
enum class KeepMark { None, Excluded, HistoryRefused, HistoryAllowed };
// Puts the content that `put` writes on the clipboard, with the mark beside it, in one
// opening: watchers hear of both at once.
void PutMarked(const std::function<void()>& put, KeepMark mark);

}  // namespace testsupport

namespace testsupport {

// Every message box the program shows during a test lands here instead of on the screen.
struct ShownMessage {
    std::wstring text;
    std::wstring caption;
    unsigned flags;
};
std::vector<ShownMessage>& ShownMessages();
// The button the next message boxes answer with (IDOK unless a test says otherwise).
void AnswerMessageBoxesWith(int button);
// Runs while each message box is open, as whatever the program's loops let in meanwhile
// (a clipboard change, say); empty by default.
void WhileMessageBoxIsOpen(std::function<void(const ShownMessage&)> action);
void InstallMessageBoxRecorder();

}  // namespace testsupport

namespace testsupport {

// Runs the action once from the message loop after the delay, also inside modal loops
// (a menu, a modal form), which is how a test acts while such a loop is running.
void RunLater(int delayMs, std::function<void()> action);

}  // namespace testsupport

namespace testsupport {

// Presses the keys as a user would, through the system's input queue: each held down in
// turn, then let go in reverse order.
void PressKeys(std::initializer_list<WORD> keys);
// Presses Ctrl+Alt+key.
inline void SendCtrlAltKey(WORD key) { PressKeys({VK_CONTROL, VK_MENU, key}); }

}  // namespace testsupport

namespace testsupport {

// Under Wine: the Unix path of a file, for a Unix program to read; empty elsewhere.
std::string UnixPath(const std::wstring& path);

std::wstring FromUtf8(const std::string& text);
// The text as one word for the shell, whatever characters it holds.
std::string ShellQuoted(const std::string& text);

// Starts a program (a Unix one too, under Wine) with nothing for its standard input and
// output, and does not wait for it. Under Wine a Unix program still gets the runner's
// standard error: start only programs that end soon, or redirect it.
bool StartDetached(std::wstring command);

// Runs a shell script as a Unix program and gives its standard output and error; false
// when it could not be run or did not end in time.
bool RunUnixScript(const std::string& script, std::string& output, int timeoutMs = 60000);

// An X program (xclip) offering a file on the X11 clipboard, as a user of a Linux desktop
// copies. It serves the file until another program takes the clipboard or until it is
// ended, at the latest when this object goes.
class TX11Copy {
public:
    ~TX11Copy();
    TX11Copy(const TX11Copy&) = delete;
    TX11Copy& operator=(const TX11Copy&) = delete;
    // Ends the program and waits until it is gone; false when it did not go.
    bool End();

private:
    friend std::unique_ptr<TX11Copy> CopyInX11Program(const std::wstring& file, const std::wstring& type);
    explicit TX11Copy(std::string pid) : pid_(std::move(pid)) {}
    std::string pid_;
    bool ended_ = false;
};

// Copies the file with the MIME type given; null when that cannot be done here (not under
// Wine, or no xclip).
std::unique_ptr<TX11Copy> CopyInX11Program(const std::wstring& file, const std::wstring& type);

}  // namespace testsupport
