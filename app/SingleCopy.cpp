// The claim on a settings file, and the way to the copy that holds it.
#include "app/SingleCopy.h"

#include <cstdio>

namespace startup {
namespace {

// Paths name the same file whatever their case; the system's own case-blind comparison of
// names (CompareStringOrdinal) upper-cases them the same way.
std::wstring InCapitals(const std::wstring& text) {
    std::wstring out(text);
    if (!out.empty()) {
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(out.size()), nullptr, nullptr, 0);
    }
    return out;
}

// 64-bit FNV-1a over the UTF-16 code units: a name of fixed length for a path of any length
// (kernel object names are limited, and may not hold the path's backslashes).
uint64_t Hash(const std::wstring& text) {
    uint64_t hash = 14695981039346656037ULL;
    for (wchar_t c : text) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<uint16_t>(c) >> shift) & 0xFF;
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

}  // namespace

std::wstring SingleCopyName(const std::wstring& settingsFile) {
    wchar_t digits[17];
    std::swprintf(digits, 17, L"%016llX", static_cast<unsigned long long>(Hash(InCapitals(settingsFile))));
    return std::wstring(L"Local\\Vantorel-") + digits;
}

UINT ShowRunningCopyMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Vantorel.ShowRunningCopy");
    return message;
}

TSingleCopy::TSingleCopy(const std::wstring& settingsFile) {
    const std::wstring name = SingleCopyName(settingsFile);
    mutex_.reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
    shown_.reset(::CreateEventW(nullptr, TRUE, FALSE, (name + L"-shown").c_str()));
    memory_.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(uint64_t),
                                       (name + L"-window").c_str()));
    if (memory_) view_.reset(::MapViewOfFile(memory_.get(), FILE_MAP_WRITE, 0, 0, sizeof(uint64_t)));
}

TSingleCopy::~TSingleCopy() {
    if (!claimed_) return;
    Withdraw();
    ::ReleaseMutex(mutex_.get());
}

uint64_t& TSingleCopy::WindowSlot() { return *static_cast<uint64_t*>(const_cast<void*>(view_.get())); }

TClaim TSingleCopy::Claim(DWORD timeoutMs) {
    // Without the named objects nothing can be coordinated: run, as copies always did.
    if (!mutex_ || !shown_ || !view_) return TClaim::Run;
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    bool runningCopyCloses = false;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        // The mutex comes first: when it is free (its owner ended, even without giving it
        // back), an event left set by that owner does not count.
        const HANDLE objects[] = {mutex_.get(), shown_.get()};
        const DWORD waited = ::WaitForMultipleObjects(runningCopyCloses ? 1 : 2, objects, FALSE, left);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) {
            claimed_ = true;
            Withdraw();
            return TClaim::Run;
        }
        if (waited != WAIT_OBJECT_0 + 1) return TClaim::RunningCopyUnreachable;
        if (AskToShow(left)) return TClaim::ShownRunningCopy;
        // Its window is gone or going: it is writing its files. Wait for it to end.
        runningCopyCloses = true;
    }
}

bool TSingleCopy::AskToShow(DWORD timeoutMs) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(WindowSlot()));
    DWORD process = 0;
    if (!window || !::GetWindowThreadProcessId(window, &process)) return false;
    // This copy was just started by the user, so it may hand the foreground on.
    ::AllowSetForegroundWindow(process);
    DWORD_PTR reply = 0;
    return ::SendMessageTimeoutW(window, ShowRunningCopyMessage(), 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &reply) &&
           reply == kShownReply;
}

void TSingleCopy::Publish(HWND window) {
    if (!claimed_ || !view_) return;
    WindowSlot() = reinterpret_cast<uintptr_t>(window);
    ::SetEvent(shown_.get());
}

void TSingleCopy::Withdraw() {
    if (!claimed_ || !view_) return;
    ::ResetEvent(shown_.get());
    WindowSlot() = 0;
}

}  // namespace startup
