// Choosing between the executable's folder and the per-user folders for the program's files.
#include "settings/DataPlaces.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "ui/Exception.h"
#include "ui/FileSystem.h"
#include "ui/Folders.h"
#include "ui/Handles.h"
#include "ui/Registry.h"
#include "ui/Text.h"

namespace settings {
namespace {

const wchar_t kFolderName[] = L"Vantorel";

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    HRESULT hr = ::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &raw);
    ui::UniqueTaskMemString path(raw);
    if (FAILED(hr)) throw ui::Exception(L"ユーザーのフォルダが見つかりません");
    return path.get();
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder is made now, so that the first write at exit has somewhere to go.
std::wstring OwnFolderIn(REFKNOWNFOLDERID id) {
    std::wstring folder = ui::JoinPath(KnownFolder(id), kFolderName);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

}  // namespace

// Creates and at once drops a file of a name no one uses (GetTempFileName is no help: Wine
// reports success for a folder it could not create the file in).
bool CanCreateFilesIn(const std::wstring& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring probe = folder + L"~Vantorel" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                             std::to_wstring(attempt) + L".tmp";
        ui::UniqueFile file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) return true;
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

TDataPlaces DataPlacesFor(const std::wstring& exePath) {
    std::wstring exeFolder = ui::ExtractFilePath(ui::ExpandFileName(exePath));
    const std::wstring settingsName = ui::ChangeFileExt(ui::ExtractFileName(exePath), L".INI");
    bool installed = FileExists(exeFolder + kUninstallerName);
    if (!installed && CanCreateFilesIn(exeFolder)) {
        return {exeFolder, exeFolder + settingsName, exeFolder + L"BITMAP\\"};
    }
    std::wstring settingsFolder = OwnFolderIn(FOLDERID_RoamingAppData);
    return {settingsFolder, settingsFolder + settingsName,
            ui::JoinPath(KnownFolder(FOLDERID_Pictures), kFolderName) + L"\\"};
}

std::wstring TakeOverPortableCopy(const TDataPlaces& places, const std::wstring& exePath) {
    const std::wstring exeFolder = ui::ExtractFilePath(ui::ExpandFileName(exePath));
    if (places.settingsFolder == exeFolder) return {};
    const std::wstring folder = ui::ReadRegistryText(HKEY_CURRENT_USER, kUninstallKey, kPortableCopyValue);
    if (folder.empty()) return {};
    // Once only: whatever comes of it, a later start keeps to its own files.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kUninstallKey, kPortableCopyValue);
    const std::wstring from = ui::IncludeTrailingBackslash(folder);
    const std::wstring settingsName = ui::ExtractFileName(places.settingsFile);
    if (FileExists(places.settingsFile) ||
        ::CompareStringOrdinal(from.c_str(), -1, exeFolder.c_str(), -1, TRUE) == CSTR_EQUAL ||
        !FileExists(from + settingsName) ||
        !::CopyFileW((from + settingsName).c_str(), places.settingsFile.c_str(), TRUE)) {
        return {};
    }
    const std::wstring historyName = ui::ChangeFileExt(settingsName, L".HIS");
    ::CopyFileW((from + historyName).c_str(), (places.settingsFolder + historyName).c_str(), TRUE);
    return from;
}

}  // namespace settings
