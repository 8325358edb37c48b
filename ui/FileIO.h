#pragma once
// File reads and writes through Win32, with errors as exceptions naming the file.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Exception.h"
#include "ui/FileBytes.h"
#include "ui/Handles.h"

namespace ui {

// A file operation that failed. The message names the file and the system's reason; a
// finished file that could not be moved to its name is kept, visible, under Kept().
class FileError : public Exception {
public:
    FileError(const std::wstring& what, std::wstring path, DWORD code, std::wstring kept = {});
    DWORD Code() const { return code_; }
    const std::wstring& Path() const { return path_; }
    // The system's words for the error ("ディスクに十分な空き領域がありません。", ...).
    const std::wstring& Reason() const { return reason_; }
    const std::wstring& Kept() const { return kept_; }

private:
    FileError(const std::wstring& what, std::wstring path, DWORD code, std::wstring kept, std::wstring reason);

    std::wstring path_;
    DWORD code_;
    std::wstring reason_;
    std::wstring kept_;
};

// Lines to add to a message about a failed save: the system's reason and, when the new
// file was kept beside the old one, where it is.
std::wstring FailureDetails(const FileError& error);

// Writes the file beside the old one and replaces it only when complete, so a failure
// never leaves the old file half-written or emptied. Throws FileError on failure; when only
// the replace failed, the new file is kept beside the old one under Kept().
void WriteFileReplacing(const std::wstring& path, const void* data, size_t size);

// Temporaries are hidden and end in a way no picture filter takes, so no file list shows
// them; the trial of a name adds both endings.
inline constexpr std::wstring_view kTemporaryEnding = L".vantorel-tmp";
inline constexpr std::wstring_view kTrialEnding = L".trial";
// The most characters a temporary adds to a file's name.
inline constexpr size_t kTemporaryNameRoom = kTemporaryEnding.size() + kTrialEnding.size();

// The hidden name beside `path` that a file is written under until it is whole.
std::wstring TemporaryNameFor(const std::wstring& path);
// Writes the file under its temporary name and moves it into place only once `write` has
// put all of it in, so `path` never holds part of a file, even when the process is killed
// meanwhile. A file already at `path` is replaced. A move that another program blocks is
// tried again for about a second. Throws FileError on failure: a write that failed leaves
// nothing behind; a whole file that could not be moved stays, visible, under Kept().
void WriteFileIntoPlace(const std::wstring& path, const std::function<void(TFileWriter&)>& write);
// Writes the file under the temporary name of `path` and deletes it again: a trial that
// the name can take the data, which never puts a file at `path` itself. Throws on failure.
void WriteTrialFile(const std::wstring& path, const std::function<void(TFileWriter&)>& write);
// Deletes the hidden (unfinished) temporaries a killed run left in the folder (not in its
// subfolders). A visible one holds a whole file a failed move kept, and stays.
void DeleteLeftoverTemporaries(const std::wstring& folder);

// True when the path names an existing folder; a trailing '\' is allowed.
bool DirectoryExists(const std::wstring& path);
// Creates the folder with every missing parent; true when it exists afterwards. A path the
// system cannot take (bad characters, a missing drive, too long) gives false.
bool ForceDirectories(const std::wstring& path);

}  // namespace ui
