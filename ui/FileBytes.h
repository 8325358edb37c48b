#pragma once
// Reading a file's bytes by the program's wide path names, with errors as exceptions naming
// the file: the file readers' one need of the file system. The program reads through Win32
// (FileIO.cpp), where failures are FileError; builds of the readers on their own read through
// the C library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

std::vector<uint8_t> ReadWholeFile(const std::wstring& path);
// Creates or replaces the file; a failed write leaves no file behind.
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
    struct Close {
        void operator()(void* file) const;
    };

    std::wstring path_;
    std::unique_ptr<void, Close> file_;  // the platform's open file
    uint64_t size_ = 0;
};

}  // namespace ui
