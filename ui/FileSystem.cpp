#include "ui/FileSystem.h"

#include <string_view>

namespace ui {

namespace {

FileSystemHooks& Hooks() {
    static FileSystemHooks hooks;
    return hooks;
}

// True when a test failed the call; the error is then set as the platform would set it.
bool Injected(FileOp operation, const std::wstring& path, const std::wstring& target = {}) {
    if (!Hooks().before) return false;
    DWORD error = Hooks().before(FileCall{operation, path, target});
    if (error == ERROR_SUCCESS) return false;
    ::SetLastError(error);
    return true;
}

void Wait(DWORD milliseconds) {
    if (Hooks().sleep)
        Hooks().sleep(milliseconds);
    else
        ::Sleep(milliseconds);
}

// Below this the classic form works for every call, CreateDirectoryW included (its limit is
// 12 characters shorter than MAX_PATH, room for an 8.3 name).
constexpr size_t kClassicLimit = MAX_PATH - 12;

std::wstring FullPathName(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

// Errors another program's open handle gives for a while: a scanner or an indexer reading
// the new file, a sync client uploading it, a file whose deletion is still pending.
bool MayPass(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

}  // namespace

void SetFileSystemHooks(FileSystemHooks hooks) { Hooks() = std::move(hooks); }

std::wstring PlatformPath(const std::wstring& path) {
    if (path.size() < kClassicLimit || std::wstring_view(path).starts_with(L"\\\\?\\") ||
        std::wstring_view(path).starts_with(L"\\\\.\\"))
        return path;
    // The extended form is taken as it stands: "." and ".." and "/" must be resolved first.
    std::wstring full = FullPathName(path);
    if (full.size() < kClassicLimit) return full;
    if (std::wstring_view(full).starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return full;
}

HANDLE OpenFileForReading(const std::wstring& path) {
    const std::wstring name = PlatformPath(path);
    if (Injected(FileOp::Open, name)) return INVALID_HANDLE_VALUE;
    return ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
}

HANDLE CreateFileForWriting(const std::wstring& path, DWORD attributes) {
    const std::wstring name = PlatformPath(path);
    if (Injected(FileOp::Create, name)) return INVALID_HANDLE_VALUE;
    // Others may read it while it is written (as scanners do), never change or delete it.
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, attributes, nullptr);
}

bool WriteFileBytes(HANDLE file, const std::wstring& path, const void* data, DWORD size) {
    if (Injected(FileOp::Write, PlatformPath(path))) return false;
    DWORD written = 0;
    if (!::WriteFile(file, data, size, &written, nullptr)) return false;
    if (written == size) return true;
    ::SetLastError(ERROR_DISK_FULL);  // a short write without an error: the disk is full
    return false;
}

bool FlushFile(HANDLE file, const std::wstring& path) {
    if (Injected(FileOp::Flush, PlatformPath(path))) return false;
    return ::FlushFileBuffers(file);
}

bool MoveFileReplacing(const std::wstring& from, const std::wstring& to, DWORD flags) {
    const std::wstring source = PlatformPath(from), target = PlatformPath(to);
    for (size_t attempt = 0;; ++attempt) {
        if (!Injected(FileOp::Move, source, target) &&
            ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | flags))
            return true;
        const DWORD error = ::GetLastError();
        if (!MayPass(error) || attempt == std::size(kMoveRetryWaits)) return false;
        Wait(kMoveRetryWaits[attempt]);
        ::SetLastError(error);
    }
}

bool DeleteFilePath(const std::wstring& path) {
    const std::wstring name = PlatformPath(path);
    if (Injected(FileOp::Delete, name)) return false;
    return ::DeleteFileW(name.c_str());
}

bool SetFileAttributesOf(const std::wstring& path, DWORD attributes) {
    const std::wstring name = PlatformPath(path);
    if (Injected(FileOp::SetAttributes, name)) return false;
    return ::SetFileAttributesW(name.c_str(), attributes);
}

DWORD FileAttributesOf(const std::wstring& path) { return ::GetFileAttributesW(PlatformPath(path).c_str()); }

bool CreateFolder(const std::wstring& path) {
    const std::wstring name = PlatformPath(path);
    if (Injected(FileOp::CreateFolder, name)) return false;
    return ::CreateDirectoryW(name.c_str(), nullptr);
}

std::wstring SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    if (text) ::LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
        result.pop_back();
    return result;
}

std::wstring ExpandFileName(std::wstring_view path) {
    std::wstring in(path);
    DWORD n = ::GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
    if (n == 0) return in;
    std::wstring out(n, L'\0');
    n = ::GetFullPathNameW(in.c_str(), n, out.data(), nullptr);
    out.resize(n);
    return out;
}

}  // namespace ui
