// Files through the C library, where the file readers are built on their own. Paths are the
// program's wide names, given to the system in UTF-8.
#include "ui/FileBytes.h"

#include <cstdio>

#include "ui/Exception.h"
#include "ui/SystemText.h"

namespace ui {

namespace {

std::string SystemPath(const std::wstring& path) { return FromWide(CodePage::Utf8, path); }

[[noreturn]] void ThrowFileError(const wchar_t* what, const std::wstring& path) {
    throw Exception(std::wstring(what) + L" (" + path + L")");
}

}  // namespace

void TFileReader::Close::operator()(void* file) const { std::fclose(static_cast<FILE*>(file)); }

TFileReader::TFileReader(const std::wstring& path) : path_(path) {
    file_.reset(std::fopen(SystemPath(path).c_str(), "rb"));
    if (!file_) ThrowFileError(L"ファイルを開けません", path);
    if (fseeko(static_cast<FILE*>(file_.get()), 0, SEEK_END) != 0) ThrowFileError(L"ファイルを読めません", path);
    const off_t size = ftello(static_cast<FILE*>(file_.get()));
    if (size < 0 || fseeko(static_cast<FILE*>(file_.get()), 0, SEEK_SET) != 0) ThrowFileError(L"ファイルを読めません", path);
    size_ = static_cast<uint64_t>(size);
}

void TFileReader::Read(void* data, size_t size) {
    if (size > 0 && std::fread(data, 1, size, static_cast<FILE*>(file_.get())) != size) ThrowFileError(L"ファイルを読めません", path_);
}

void TFileReader::Seek(uint64_t offset) {
    if (fseeko(static_cast<FILE*>(file_.get()), static_cast<off_t>(offset), SEEK_SET) != 0) ThrowFileError(L"ファイルを読めません", path_);
}

void WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
    const std::string name = SystemPath(path);
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) ThrowFileError(L"ファイルを作成できません", path);
    const bool written = (size == 0 || std::fwrite(data, 1, size, file) == size);
    if (std::fclose(file) != 0 || !written) {
        std::remove(name.c_str());
        ThrowFileError(L"ファイルに書き込めません", path);
    }
}

}  // namespace ui
