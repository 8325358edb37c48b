// Files through the C library, where the image files are built on their own. Paths are the
// program's wide names, given to the system in UTF-8.
#include "ui/FileBytes.h"

#include <unistd.h>

#include <cstdio>

#include "ui/Exception.h"
#include "ui/SystemText.h"

namespace ui {

namespace {

std::string SystemPath(const std::wstring& path) { return FromWide(CodePage::Utf8, path); }

[[noreturn]] void ThrowFileError(const wchar_t* what, const std::wstring& path) {
    // The message is followed by the path in parentheses, so the user sees which file failed.
    throw Exception(std::wstring(what) + L" (" + path + L")");
}

FILE* Stream(const UniquePlatformFile& file) { return static_cast<FILE*>(file.get()); }

}  // namespace

void PlatformFileClose::operator()(void* file) const { std::fclose(static_cast<FILE*>(file)); }

TFileReader::TFileReader(const std::wstring& path) : path_(path) {
    file_.reset(std::fopen(SystemPath(path).c_str(), "rb"));
    if (!file_) ThrowFileError(L"ファイルを開けません", path);
    // The size is found by seeking to the end and reading the position, then seeking back to the
    // start so that the first Read begins at byte 0; a negative position or any failed seek
    // throws.
    if (fseeko(Stream(file_), 0, SEEK_END) != 0) ThrowFileError(L"ファイルを読めません", path);
    const off_t size = ftello(Stream(file_));
    if (size < 0 || fseeko(Stream(file_), 0, SEEK_SET) != 0) ThrowFileError(L"ファイルを読めません", path);
    size_ = static_cast<uint64_t>(size);
}

void TFileReader::Read(void* data, size_t size) {
    // A short read throws, whether the stream hit its end or an error. A read of zero bytes never
    // touches the stream.
    if (size > 0 && std::fread(data, 1, size, Stream(file_)) != size) ThrowFileError(L"ファイルを読めません", path_);
}

void TFileReader::Seek(uint64_t offset) {
    if (fseeko(Stream(file_), static_cast<off_t>(offset), SEEK_SET) != 0) ThrowFileError(L"ファイルを読めません", path_);
}

// The attributes are the platform's (hidden temporaries); files here have none.
TFileWriter::TFileWriter(const std::wstring& path, uint32_t) : path_(path) {
    file_.reset(std::fopen(SystemPath(path).c_str(), "wb"));
    if (!file_) ThrowFileError(L"ファイルを作成できません", path);
    TakeSpareBuffer();
}

TFileWriter::~TFileWriter() {
    GiveBackBuffer();
    // Unless Commit finished, the partly written file is closed before it is removed, so a throw
    // during writing does not leave it behind under its name.
    if (committed_) return;
    file_.reset();
    std::remove(SystemPath(path_).c_str());
}

void TFileWriter::Commit(bool flushToDisk) {
    Flush();
    // The handle is released first so that no later reset closes it again. The close runs even
    // when the flush or the sync failed, and it runs before anything throws; committed_ stays
    // false then, so the destructor removes the file.
    FILE* stream = static_cast<FILE*>(file_.release());
    bool written = std::fflush(stream) == 0 && (!flushToDisk || fsync(fileno(stream)) == 0);
    written = std::fclose(stream) == 0 && written;
    if (!written) ThrowFileError(L"ファイルに書き込めません", path_);
    committed_ = true;
}

void TFileWriter::WriteThrough(const void* data, size_t size) {
    // A short write throws.
    if (size > 0 && std::fwrite(data, 1, size, Stream(file_)) != size) ThrowFileError(L"ファイルに書き込めません", path_);
}

}  // namespace ui
