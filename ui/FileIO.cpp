#include "ui/FileIO.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ui/Exception.h"
#include "ui/FileSystem.h"
#include "ui/Folders.h"
#include "ui/Text.h"

namespace ui {

namespace {

// ReadFile and WriteFile take at most a DWORD; stay well below it.
constexpr size_t kMaxTransfer = 1u << 30;

[[noreturn]] void ThrowFileError(const wchar_t* what, const std::wstring& path, DWORD code,
                                 const std::wstring& kept = {}) {
    throw FileError(what, path, code, kept);
}

}  // namespace

FileError::FileError(const std::wstring& what, std::wstring path, DWORD code, std::wstring kept)
    : FileError(what, std::move(path), code, std::move(kept), SystemErrorText(code)) {}

FileError::FileError(const std::wstring& what, std::wstring path, DWORD code, std::wstring kept, std::wstring reason)
    : Exception(what + L" (" + path + L"): " + reason),
      path_(std::move(path)),
      code_(code),
      reason_(std::move(reason)),
      kept_(std::move(kept)) {}

std::wstring FailureDetails(const FileError& error) {
    std::wstring text = L"\n理由 : " + error.Reason();
    if (!error.Kept().empty()) text += L"\n新しい内容は次のファイルに保存されています。\n" + error.Kept();
    return text;
}

void PlatformFileClose::operator()(void* file) const { ::CloseHandle(file); }

TFileReader::TFileReader(const std::wstring& path) : path_(path) {
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE) ThrowFileError(L"ファイルを開けません", path, ::GetLastError());
    file_.reset(file);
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

void TFileReader::Seek(uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN))
        ThrowFileError(L"ファイルを読めません", path_, ::GetLastError());
}

TFileWriter::TFileWriter(const std::wstring& path, uint32_t attributes) : path_(path) {
    HANDLE file = CreateFileForWriting(path, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE) ThrowFileError(L"ファイルを作成できません", path, ::GetLastError());
    file_.reset(file);
    TakeSpareBuffer();
}

TFileWriter::~TFileWriter() {
    GiveBackBuffer();
    if (committed_) return;
    file_.reset();
    DeleteFilePath(path_);
}

void TFileWriter::Commit(bool flushToDisk) {
    Flush();
    if (flushToDisk && !FlushFile(file_.get(), path_)) {
        ThrowFileError(L"ファイルに書き込めません", path_, ::GetLastError());
    }
    file_.reset();
    committed_ = true;
}

void WriteFileReplacing(const std::wstring& path, const void* data, size_t size) {
    std::wstring temp = path + L".new";
    {
        TFileWriter writer(temp);
        writer.Write(data, size);
        writer.Commit(true);
    }
    // The old file stays as it was; the new text is kept beside it, never thrown away.
    if (!MoveFileReplacing(temp, path, MOVEFILE_WRITE_THROUGH))
        ThrowFileError(L"ファイルを置き換えられません", path, ::GetLastError(), temp);
}

namespace {

// The file whole under the temporary name of `path`; returns that name.
std::wstring WriteTemporary(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    std::wstring temp = TemporaryNameFor(path);
    TFileWriter writer(temp, FILE_ATTRIBUTE_HIDDEN);
    write(writer);
    writer.Commit();
    return temp;
}

}  // namespace

std::wstring TemporaryNameFor(const std::wstring& path) { return path + std::wstring(kTemporaryEnding); }

void WriteFileIntoPlace(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    std::wstring temp = WriteTemporary(path, write);
    // Whole from here on: shown, so that neither a failed move nor a crash before it costs the
    // picture (the cleanup at start deletes hidden temporaries only).
    SetFileAttributesOf(temp, FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileReplacing(temp, path)) ThrowFileError(L"ファイルを作成できません", path, ::GetLastError(), temp);
}

void WriteTrialFile(const std::wstring& path, const std::function<void(TFileWriter&)>& write) {
    // A name of its own, so that a scanner still reading the trial never blocks the real file.
    DeleteFilePath(WriteTemporary(path + std::wstring(kTrialEnding), write));
}

void DeleteLeftoverTemporaries(const std::wstring& folder) {
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    WIN32_FIND_DATAW found{};
    UniqueFind find(::FindFirstFileExW(PlatformPath(base + L"*" + std::wstring(kTemporaryEnding)).c_str(),
                                       FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        // The pattern ignores case and may match through short names: only ours go.
        bool ours = std::wstring_view(found.cFileName).ends_with(kTemporaryEnding);
        // A visible one is a whole picture whose move failed: the user was told its name.
        bool partial =
            (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        if (ours && partial) {
            // One that another run is still writing is open without delete sharing and stays.
            DeleteFilePath(base + found.cFileName);
        }
    } while (::FindNextFileW(find.get(), &found));
}

void TFileWriter::WriteThrough(const void* data, size_t size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
        if (!WriteFileBytes(file_.get(), path_, bytes, chunk))
            ThrowFileError(L"ファイルに書き込めません", path_, ::GetLastError());
        bytes += chunk;
        size -= chunk;
    }
}

bool DirectoryExists(const std::wstring& path) {
    DWORD attributes = FileAttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::wstring& path) {
    // Folder by folder, so that paths of any length can be made.
    for (const std::wstring& folder : FolderChain(ExpandFileName(path)))
        if (!DirectoryExists(folder)) CreateFolder(folder);
    return DirectoryExists(path);
}

}  // namespace ui
