#pragma once
// Reading and writing a file's bytes by the program's wide path names, with errors as
// exceptions naming the file: what the image files need of the file system. The program
// goes through Win32 (FileIO.cpp), where failures are FileError; builds of the image files on
// their own go through the C library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Closes a file the platform opened; the reader and the writer hold theirs by it.
struct PlatformFileClose {
    void operator()(void* file) const;
};
using UniquePlatformFile = std::unique_ptr<void, PlatformFileClose>;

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
    std::wstring path_;
    UniquePlatformFile file_;
    uint64_t size_ = 0;
};

// Creates (or replaces) a file and writes it in large blocks. A writer that is destroyed
// before Commit() deletes its file, so a failed save never leaves half a file behind.
class TFileWriter {
public:
    // `attributes`: the platform's attributes of the new file (hidden, for temporaries); 0
    // for a plain file.
    explicit TFileWriter(const std::wstring& path, uint32_t attributes = 0);
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    void Write(const void* data, size_t size);
    // Room for `size` bytes in the block buffer, to be filled by the caller at once.
    uint8_t* Reserve(size_t size);
    // Keeps the file; with flushToDisk it is on the disk, not only in the cache, on return.
    void Commit(bool flushToDisk = false);

private:
    // Takes a block buffer a finished writer left, or gives one back.
    void TakeSpareBuffer();
    void GiveBackBuffer();
    void Flush();
    void WriteThrough(const void* data, size_t size);

    std::wstring path_;
    UniquePlatformFile file_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
    bool committed_ = false;
};

}  // namespace ui
