#include "ui/FileBytes.h"

#include "ui/Exception.h"

namespace ui {

namespace {

// More than any file the program reads whole may hold; a larger one is not what it claims.
constexpr uint64_t kMaxWholeFile = uint64_t{1} << 30;

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) { return TFileReader(path).ReadAll(); }

std::vector<uint8_t> TFileReader::ReadAll() {
    if (size_ > kMaxWholeFile) throw Exception(L"ファイルが大きすぎます (" + path_ + L")");
    Seek(0);
    std::vector<uint8_t> data(static_cast<size_t>(size_));
    Read(data.data(), data.size());
    return data;
}

}  // namespace ui
