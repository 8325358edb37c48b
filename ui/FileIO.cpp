#include "ui/FileIO.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ui/Exception.h"

namespace ui {

namespace {

// Large enough that the system call overhead vanishes.
constexpr size_t kBlockSize = 1 << 20;
// ReadFile and WriteFile take at most a DWORD; stay well below it.
constexpr size_t kMaxTransfer = 1u << 30;

// Block buffers go back here when a writer ends and are taken again by the next one: under
// Wine freshly allocated memory costs about as much as writing it to a file.
std::vector<std::vector<uint8_t>>& SpareBuffers() {
    thread_local std::vector<std::vector<uint8_t>> spare;
    return spare;
}

std::wstring SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    if (text) ::LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r')) result.pop_back();
    return result;
}

[[noreturn]] void ThrowFileError(const wchar_t* what, const std::wstring& path, DWORD code) {
    throw Exception(std::wstring(what) + L" (" + path + L"): " + SystemErrorText(code));
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) { return TFileReader(path).ReadAll(); }

TFileReader::TFileReader(const std::wstring& path)
    : path_(path),
      file_(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    if (!file_) ThrowFileError(L"ファイルを開けません", path, ::GetLastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file_.get(), &size)) ThrowFileError(L"ファイルを読めません", path, ::GetLastError());
    size_ = static_cast<uint64_t>(size.QuadPart);
}

void TFileReader::Read(void* data, size_t size) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const DWORD part = static_cast<DWORD>(std::min(size, kMaxTransfer));
        DWORD read = 0;
        if (!::ReadFile(file_.get(), at, part, &read, nullptr))
            ThrowFileError(L"ファイルを読めません", path_, ::GetLastError());
        if (read != part) ThrowFileError(L"ファイルを読めません", path_, ERROR_HANDLE_EOF);
        at += read;
        size -= read;
    }
}

std::vector<uint8_t> TFileReader::ReadAll() {
    if (size_ > kMaxTransfer) throw Exception(L"ファイルが大きすぎます (" + path_ + L")");
    Seek(0);
    std::vector<uint8_t> data(static_cast<size_t>(size_));
    Read(data.data(), data.size());
    return data;
}

void TFileReader::Seek(uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN))
        ThrowFileError(L"ファイルを読めません", path_, ::GetLastError());
}

void WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
    TFileWriter writer(path);
    writer.Write(data, size);
    writer.Commit();
}

TFileWriter::TFileWriter(const std::wstring& path, DWORD attributes)
    : path_(path), file_(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr)) {
    if (!file_) ThrowFileError(L"ファイルを作成できません", path, ::GetLastError());
    if (!SpareBuffers().empty()) {
        buffer_ = std::move(SpareBuffers().back());
        SpareBuffers().pop_back();
    }
}

TFileWriter::~TFileWriter() {
    SpareBuffers().push_back(std::move(buffer_));
    if (committed_) return;
    file_.reset();
    ::DeleteFileW(path_.c_str());
}

void TFileWriter::Write(const void* data, size_t size) {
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

void TFileWriter::Commit(bool flushToDisk) {
    Flush();
    if (flushToDisk && !::FlushFileBuffers(file_.get())) {
        ThrowFileError(L"ファイルに書き込めません", path_, ::GetLastError());
    }
    file_.reset();
    committed_ = true;
}

void TFileWriter::Flush() {
    WriteThrough(buffer_.data(), used_);
    used_ = 0;
}

void WriteFileReplacing(const std::wstring& path, const void* data, size_t size) {
    std::wstring temp = path + L".new";
    {
        TFileWriter writer(temp);
        writer.Write(data, size);
        writer.Commit(true);
    }
    if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD code = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        ThrowFileError(L"ファイルを置き換えられません", path, code);
    }
}

namespace {

// Hidden, and with an ending no picture filter takes, so no file list shows it.
constexpr wchar_t kTemporaryEnding[] = L".vantorel-tmp";

// The file whole under the temporary name of `path`; returns that name.
std::wstring WriteTemporary(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    std::wstring temp = TemporaryNameFor(path);
    TFileWriter writer(temp, FILE_ATTRIBUTE_HIDDEN);
    write(writer);
    writer.Commit();
    return temp;
}

}  // namespace

std::wstring TemporaryNameFor(const std::wstring& path) { return path + kTemporaryEnding; }

void WriteFileIntoPlace(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    std::wstring temp = WriteTemporary(path, write);
    // Shown from the moment it has its own name; a crash in between leaves a temporary.
    ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DWORD code = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        ThrowFileError(L"ファイルを作成できません", path, code);
    }
}

void WriteTrialFile(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    ::DeleteFileW(WriteTemporary(path, write).c_str());
}

void DeleteLeftoverTemporaries(const std::wstring& folder) {
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    WIN32_FIND_DATAW found{};
    UniqueFind find(::FindFirstFileExW((base + L"*" + kTemporaryEnding).c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        // The pattern ignores case and may match through short names: only ours go.
        bool ours = std::wstring_view(found.cFileName).ends_with(kTemporaryEnding);
        if (ours && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // One that another run is still writing is open without sharing and stays.
            ::DeleteFileW((base + found.cFileName).c_str());
        }
    } while (::FindNextFileW(find.get(), &found));
}

void TFileWriter::WriteThrough(const void* data, size_t size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
        DWORD written = 0;
        if (!::WriteFile(file_.get(), bytes, chunk, &written, nullptr) || written != chunk)
            ThrowFileError(L"ファイルに書き込めません", path_, ::GetLastError());
        bytes += chunk;
        size -= chunk;
    }
}

bool DirectoryExists(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) return false;
    full.resize(n);
    ::SHCreateDirectoryExW(nullptr, full.c_str(), nullptr);
    return DirectoryExists(path);
}

}  // namespace ui
