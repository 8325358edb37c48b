#pragma once
// Whole-file reads and writes through Win32, with errors as exceptions naming the file.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/Handles.h"

namespace ui {

std::vector<uint8_t> ReadWholeFile(const std::wstring& path);
void WriteWholeFile(const std::wstring& path, const void* data, size_t size);

// Reads a file front to back in the pieces the caller asks for. A read error or a file
// shorter than asked for throws, naming the file.
class TFileReader {
public:
    explicit TFileReader(const std::wstring& path);

    uint64_t Size() const { return size_; }
    void Read(void* data, size_t size);
    // The whole file, from its start; too large a file throws.
    std::vector<uint8_t> ReadAll();
    void Seek(uint64_t offset);

private:
    std::wstring path_;
    UniqueFile file_;
    uint64_t size_ = 0;
};

// Creates (or replaces) a file and writes it in large blocks. A writer that is destroyed
// before Commit() deletes its file, so a failed save never leaves half a file behind.
class TFileWriter {
public:
    explicit TFileWriter(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    void Write(const void* data, size_t size);
    // Room for `size` bytes in the block buffer, to be filled by the caller at once.
    uint8_t* Reserve(size_t size);
    // Keeps the file; with flushToDisk it is on the disk, not only in the cache, on return.
    void Commit(bool flushToDisk = false);

private:
    void Flush();
    void WriteThrough(const void* data, size_t size);

    std::wstring path_;
    UniqueFile file_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
    bool committed_ = false;
};

// Writes the file beside the old one and replaces it only when complete, so a failure
// never leaves the old file half-written or emptied. Throws on failure.
void WriteFileReplacing(const std::wstring& path, const void* data, size_t size);

// The hidden name beside `path` that a file is written under until it is whole.
std::wstring TemporaryNameFor(const std::wstring& path);
// Writes the file under its temporary name and moves it into place only once `write` has
// put all of it in, so `path` never holds part of a file, even when the process is killed
// meanwhile. A file already at `path` is replaced. On failure nothing is left behind and
// the error is thrown.
void WriteFileIntoPlace(const std::wstring& path, const std::function<void(TFileWriter&)>& write);
// Writes the file under the temporary name of `path` and deletes it again: a trial that
// the name can take the data, which never puts a file at `path` itself. Throws on failure.
void WriteTrialFile(const std::wstring& path, const std::function<void(TFileWriter&)>& write);
// Deletes the temporaries a killed run left in the folder (not in its subfolders).
void DeleteLeftoverTemporaries(const std::wstring& folder);

// True when the path names an existing folder; a trailing '\' is allowed.
bool DirectoryExists(const std::wstring& path);
// Creates the folder with every missing parent; true when it exists afterwards. A path the
// system cannot take (bad characters, a missing drive, too long) gives false.
bool ForceDirectories(const std::wstring& path);

}  // namespace ui
