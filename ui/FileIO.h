#pragma once
// Whole-file reads and writes through Win32, with errors as exceptions naming the file.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Handles.h"

namespace ui {

std::vector<uint8_t> ReadWholeFile(const std::wstring& path);
void WriteWholeFile(const std::wstring& path, const void* data, size_t size);

// Creates (or replaces) a file and writes it in large blocks. A writer that is destroyed
// before Commit() deletes its file, so a failed save never leaves half a file behind.
class TFileWriter {
public:
    explicit TFileWriter(const std::wstring& path);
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

// True when the path names an existing folder; a trailing '\' is allowed.
bool DirectoryExists(const std::wstring& path);
// Creates the folder with every missing parent; true when it exists afterwards. A path the
// system cannot take (bad characters, a missing drive, too long) gives false.
bool ForceDirectories(const std::wstring& path);

}  // namespace ui
