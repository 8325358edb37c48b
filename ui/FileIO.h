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
    void Commit();

private:
    void Flush();
    void WriteThrough(const void* data, size_t size);

    std::wstring path_;
    UniqueFile file_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
    bool committed_ = false;
};

// The platform's text for an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD code);

}  // namespace ui
