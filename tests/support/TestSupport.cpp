/*
 * Helpers the tests share, built on Win32 calls and the program's ui wrappers: temporary folders,
 * folder listings, window lookup, message pumping, clipboard writes, a message-box recorder,
 * delayed actions and synthetic keys. The recorder works through the application's MessageBoxHook,
 * so InstallMessageBoxRecorder must run once the application exists. It keeps every box in a
 * process-wide list and answers with a settable button. RunLater keeps each action in a map keyed
 * by thread-timer id until the message loop fires it. Under Wine, RunUnixScript starts /bin/sh
 * through StartDetached and waits for a mark file, and the xclip helpers build on it.
 */
#include "support/TestSupport.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/Handles.h"
#include "ui/Text.h"

namespace testsupport {

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // Shared by every folder of the process; with the process id it keeps names of concurrent runs
    // apart, and the loop steps past names that already exist.
    static int counter = 0;
    for (;;) {
        path_ = std::wstring(base) + L"vantorel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L"\\";
        if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

TempFolder::~TempFolder() {
    // SHFileOperationW takes a list of names, each ended by a NUL and the list by a second one.
    // The trailing separator is dropped so that the folder itself is named, and c_str supplies the
    // final NUL. The folder goes with all its contents, and no dialog is shown.
    std::wstring from = path_.substr(0, path_.size() - 1);
    from.push_back(L'\0');  // the list ends with two NULs
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    ::SHFileOperationW(&op);
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    // The pattern needs the folder's trailing separator: for example "C:\x\" plus "*" lists the
    // entries of C:\x.
    ui::UniqueFind find(::FindFirstFileW((folder + L"*").c_str(), &data));
    // No search handle: an empty list.
    if (!find) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find.get(), &data));
    std::sort(names.begin(), names.end());
    return names;
}

HWND VisibleWindowOf(DWORD process, const std::wstring& className) {
    struct Search {
        DWORD process;
        const std::wstring& className;
        HWND found;
    } search{process, className, nullptr};
    ::EnumWindows(
        [](HWND wnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(wnd, &owner);
            // Class names longer than 63 characters are cut, so they never match.
            wchar_t cls[64] = {};
            ::GetClassNameW(wnd, cls, 64);
            if (owner != s->process || cls != s->className || !::IsWindowVisible(wnd)) return TRUE;
            s->found = wnd;
            // FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        ui::Application().ProcessMessages();
        // The condition is checked after each pass, so it gets one chance even with a timeout of
        // zero or less.
        if (condition()) return true;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps; the wait
        // below ends after 10 ms or sooner when input arrives.
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(int ms) {
    // A condition that never holds: this pumps for the whole time, and the result is ignored.
    PumpUntil([] { return false; }, ms);
}

void PutTextOnClipboard(const std::wstring& text) { ui::Clipboard().SetTextBuf(text); }

namespace {

void PutFormat(const wchar_t* name, const std::string& bytes) {
    // Precondition: the clipboard is open (callers hold a ClipboardScope).
    ui::UniqueGlobal mem(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    {
        ui::GlobalLockScope<char> target(mem.get());
        std::copy(bytes.begin(), bytes.end(), target.get());
    }
    // Once SetClipboardData succeeds, the clipboard owns the memory, so the guard lets go of it;
    // on failure the guard frees it.
    if (::SetClipboardData(::RegisterClipboardFormatW(name), mem.get())) mem.release();
}

// The value's four bytes in memory order, which is little-endian on Windows.
std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); }

}  // namespace

void PutPngOnClipboard(const std::string& png) {
    ui::ClipboardScope scope;
    // Emptying first leaves the PNG as the only format.
    ui::Clipboard().Clear();
    PutFormat(L"PNG", png);
}

void PutMarked(const std::function<void()>& put, KeepMark mark) {
    ui::ClipboardScope scope;
    // put runs while this scope holds the clipboard open, and the mark is added after its content.
    put();
    const wchar_t* exclude = L"ExcludeClipboardContentFromMonitorProcessing";
    const wchar_t* history = L"CanIncludeInClipboardHistory";
    switch (mark) {
        case KeepMark::None:
            break;
        case KeepMark::Excluded:
            PutFormat(exclude, DwordBytes(1));  // its content does not matter
            break;
        case KeepMark::HistoryRefused:
            PutFormat(history, DwordBytes(0));
            break;
        case KeepMark::HistoryAllowed:
            PutFormat(history, DwordBytes(1));
            break;
    }
}

}  // namespace testsupport

namespace testsupport {

namespace {
// Shared by every message box until a test changes them; nothing here resets them, or
// ShownMessages, between tests.
int answer = IDOK;
std::function<void(const ShownMessage&)> whileOpen;
}  // namespace

std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> messages;
    return messages;
}

void AnswerMessageBoxesWith(int button) { answer = button; }

void WhileMessageBoxIsOpen(std::function<void(const ShownMessage&)> action) { whileOpen = std::move(action); }

void InstallMessageBoxRecorder() {
    // The box is recorded before the action runs, so the action finds its own box in
    // ShownMessages. The answer is read at each call, so AnswerMessageBoxesWith applies to boxes
    // shown after it.
    ui::Application().MessageBoxHook = [](const std::wstring& text, const std::wstring& caption, UINT flags) {
        ShownMessage shown{text, caption, flags};
        ShownMessages().push_back(shown);
        if (whileOpen) whileOpen(shown);
        return answer;
    };
}

}  // namespace testsupport

namespace testsupport {

namespace {
std::map<UINT_PTR, std::function<void()>>& PendingActions() {
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // The timer is killed first, so it fires only once. The entry is taken out of the map before
    // the action runs, so the action can itself call RunLater without disturbing the map. An id
    // with no entry does nothing.
    auto node = PendingActions().extract(id);
    if (!node.empty()) node.mapped()();
}
}  // namespace

void RunLater(int delayMs, std::function<void()> action) {
    // A timer with no window gets a fresh id and reaches RunPending through WM_TIMER from whatever
    // loop dispatches this thread's messages, modal loops too. It cannot fire before the next line
    // stores the action, since only this thread's message loop dispatches it.
    UINT_PTR id = ::SetTimer(nullptr, 0, static_cast<UINT>(delayMs), RunPending);
    PendingActions()[id] = std::move(action);
}

}  // namespace testsupport

namespace testsupport {

void PressKeys(std::initializer_list<WORD> keys) {
    // Value-initialized, so every field not set below is zero. For {Ctrl, Alt, K} the list becomes
    // Ctrl down, Alt down, K down, K up, Alt up, Ctrl up: each key's release is mirrored from the
    // end.
    std::vector<INPUT> inputs(2 * keys.size());
    size_t i = 0;
    for (WORD key : keys) {
        INPUT& down = inputs[i];
        INPUT& up = inputs[inputs.size() - 1 - i];
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wVk = up.ki.wVk = key;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        ++i;
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace testsupport

namespace testsupport {

std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    // Exported only by Wine's kernel32; on Windows the lookup fails and the path is empty.
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unix = toUnix(path.c_str());
    if (!unix) return {};
    // The returned buffer is copied, then freed from the process heap.
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::wstring FromUtf8(const std::string& text) {
    // UTF-8 never needs fewer bytes than UTF-16 units, so one unit per byte is room enough. The
    // converted count trims the string, and a failed conversion leaves it empty.
    std::wstring wide(text.size(), L'\0');
    wide.resize(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A quote inside closes the quoted word, adds an escaped quote and reopens: it's becomes
    // 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool RunUnixScript(const std::string& script, std::string& output, int timeoutMs) {
    // The folder and the script's files are removed when the function returns, whatever the
    // outcome.
    TempFolder work;
    const std::string unixWork = UnixPath(work.Path());
    // Not under Wine: nothing can be run.
    if (unixWork.empty()) return false;
    // The shell writes its output, then its end mark: the mark tells that the output is whole.
    // Its own standard error is the runner's (Wine passes it on to Unix programs), so the
    // script's output and error both go to the file.
    WriteFileBytes(work / L"run.sh",
                   "export PATH=/usr/bin:/bin\n{\n" + script + "\n} >" + ShellQuoted(unixWork + "out") +
                       " 2>&1 </dev/null\necho $? >" + ShellQuoted(unixWork + "done.tmp") + "\nmv " +
                       ShellQuoted(unixWork + "done.tmp") + " " + ShellQuoted(unixWork + "done") + "\n");
    // /bin/sh is reached through the Z: drive. The exit status goes to done.tmp, and a rename then
    // creates done in one step, so the loop below never reads a half-written mark.
    if (!StartDetached(L"Z:\\bin\\sh " + FromUtf8(unixWork) + L"run.sh")) return false;
    // Polls every 20 ms. waited counts only the sleeps, so the real wait can be longer than
    // timeoutMs.
    for (int waited = 0; !FileExists(work / L"done"); waited += 20) {
        if (waited > timeoutMs) return false;
        ::Sleep(20);
    }
    // The output is read whatever the exit status.
    output = ReadFileBytes(work / L"out");
    // True only for exit status 0: the mark holds the status as echo wrote it, such as "0\n", and
    // no other status begins with 0.
    return ReadFileBytes(work / L"done").rfind("0", 0) == 0;
}

std::unique_ptr<TX11Copy> CopyInX11Program(const std::wstring& file, const std::wstring& type) {
    const std::string unixFile = UnixPath(file);
    // xclip is looked for at its Unix path through the Z: drive.
    if (unixFile.empty() || !FileExists(L"Z:\\usr\\bin\\xclip")) return nullptr;
    // xclip stays in the background to serve what it copied. It gets none of the runner's
    // streams, which would keep the runner's caller waiting for their end, and its process
    // number is kept so that it can be ended.
    std::string pid;
    // -quiet keeps it in the foreground of its shell, so that the number is its own.
    if (!RunUnixScript("xclip -quiet -selection clipboard -t " + ShellQuoted(ui::ToAnsi(type)) + " -i " +
                           ShellQuoted(unixFile) + " </dev/null >/dev/null 2>&1 &\necho $!",
                       pid, 10000))
        return nullptr;
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
    // Digits only, because the number is pasted into End's shell code.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    return std::unique_ptr<TX11Copy>(new TX11Copy(pid));
}

TX11Copy::~TX11Copy() { End(); }

bool TX11Copy::End() {
    // Once ended, later calls and the destructor run nothing.
    if (ended_) return true;
    // Gone once its process is no more or only a zombie waiting for its parent.
    const std::string gone = "s=$(cut -d' ' -f3 /proc/" + pid_ + "/stat 2>/dev/null); [ -z \"$s\" ] || [ \"$s\" = Z ]";
    std::string output;
    // The subshell's exit status becomes the script's, so this is true only when the process went
    // within 200 checks 0.05 s apart, about 10 s. On failure ended_ stays false, and the
    // destructor tries again.
    ended_ = RunUnixScript(
        // A subshell: the script's own end writes the mark RunUnixScript waits for.
        "kill " + pid_ + " 2>/dev/null\n(for i in $(seq 200); do " + gone + " && exit 0; sleep 0.05; done; exit 1)",
        output, 20000);
    return ended_;
}

bool StartDetached(std::wstring command) {
    // The NUL handle is made inheritable so that the child can take it as its standard handles;
    // the guard closes the runner's copy at return.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    ui::UniqueFile nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{sizeof(startup)};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
    PROCESS_INFORMATION info{};
    // command is taken by value because CreateProcessW may write into its command-line buffer.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Both handles are closed at once: the child runs on, and nothing waits for it.
    if (info.hThread) ::CloseHandle(info.hThread);
    if (info.hProcess) ::CloseHandle(info.hProcess);
    return true;
}

}  // namespace testsupport
