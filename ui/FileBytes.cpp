#include "ui/FileBytes.h"

#include <algorithm>
#include <cstring>

#include "ui/Exception.h"

namespace ui {

namespace {

// More than any file the program reads whole may hold; a larger one is not what it claims.
constexpr uint64_t kMaxWholeFile = uint64_t{1} << 30;
// Large enough that the system call overhead vanishes.
constexpr size_t kBlockSize = 1 << 20;

// Block buffers go back here when a writer ends and are taken again by the next one: under
// Wine freshly allocated memory costs about as much as writing it to a file.
std::vector<std::vector<uint8_t>>& SpareBuffers() {
    thread_local std::vector<std::vector<uint8_t>> spare;
    return spare;
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) { return TFileReader(path).ReadAll(); }

void WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
    TFileWriter writer(path);
    writer.Write(data, size);
    writer.Commit();
}

std::vector<uint8_t> TFileReader::ReadAll() {
    if (size_ > kMaxWholeFile) throw Exception(L"ファイルが大きすぎます (" + path_ + L")");
    Seek(0);
    std::vector<uint8_t> data(static_cast<size_t>(size_));
    Read(data.data(), data.size());
    return data;
}

void TFileWriter::TakeSpareBuffer() {
    if (SpareBuffers().empty()) return;
    buffer_ = std::move(SpareBuffers().back());
    SpareBuffers().pop_back();
}

void TFileWriter::GiveBackBuffer() { SpareBuffers().push_back(std::move(buffer_)); }

void TFileWriter::Write(const void* data, size_t size) {
    if (size == 0) return;  // an empty vector's data may be null, which memcpy must not be given
    if (used_ + size <= kBlockSize) {
        std::memcpy(Reserve(size), data, size);
        return;
    }
    Flush();
    WriteThrough(data, size);
}

uint8_t* TFileWriter::Reserve(size_t size) {
    if (used_ + size > buffer_.size()) {
        Flush();
        if (size > buffer_.size()) buffer_.resize(std::max(size, kBlockSize));
    }
    uint8_t* room = buffer_.data() + used_;
    used_ += size;
    return room;
}

void TFileWriter::Flush() {
    WriteThrough(buffer_.data(), used_);
    used_ = 0;
}

}  // namespace ui
