#pragma once
// The file operations the program's saves make (its images, settings and history), in one
// place: a path too long for the classic 260-character limit is handed to the platform in
// its "\\?\" form, a move that another program's open handle blocks (a virus scanner, the
// search indexer, a sync client) is tried again for a while, and tests can make any of
// these operations fail with the error of their choice.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace ui {

enum class FileOp { Open, Create, Write, Flush, Move, Delete, SetAttributes, CreateFolder };

// One call as the platform receives it. `target` is set for a move only.
struct FileCall {
    FileOp operation;
    std::wstring path;
    std::wstring target;
};

// Test hooks: `before` sees every call and may fail it by returning an error code
// (ERROR_SUCCESS lets it go on); `sleep` replaces the waits between retries.
struct FileSystemHooks {
    std::function<DWORD(const FileCall&)> before;
    std::function<void(DWORD milliseconds)> sleep;
};
void SetFileSystemHooks(FileSystemHooks hooks);

// The full path of a relative one, against the current folder.
std::wstring ExpandFileName(std::wstring_view path);

// The path as the platform must be given it: unchanged while it is short, otherwise made
// absolute in the "\\?\" (or "\\?\UNC\") form, which lifts the limit.
std::wstring PlatformPath(const std::wstring& path);

// The waits between the tries of a move that another program blocks: growing steps, about
// a second in all, longer than a scanner or a sync client holds a new file.
inline constexpr DWORD kMoveRetryWaits[] = {10, 20, 40, 80, 150, 250, 400};

// Thin wrappers of the Win32 calls of the same names; failures leave GetLastError set.
HANDLE OpenFileForReading(const std::wstring& path);
HANDLE CreateFileForWriting(const std::wstring& path, DWORD attributes);
bool WriteFileBytes(HANDLE file, const std::wstring& path, const void* data, DWORD size);
bool FlushFile(HANDLE file, const std::wstring& path);
// Replaces `to`; tried again while a sharing violation or access denied may pass.
bool MoveFileReplacing(const std::wstring& from, const std::wstring& to, DWORD flags = 0);
bool DeleteFilePath(const std::wstring& path);
bool SetFileAttributesOf(const std::wstring& path, DWORD attributes);
DWORD FileAttributesOf(const std::wstring& path);
bool CreateFolder(const std::wstring& path);

// The system's text for an error code, without its line break.
std::wstring SystemErrorText(DWORD code);

}  // namespace ui
