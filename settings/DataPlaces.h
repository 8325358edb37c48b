#pragma once
// Where this copy of the program keeps its settings and history, and where recorded images
// go by default.
#include <string>

namespace settings {

struct TDataPlaces {
    std::wstring settingsFolder;   // ends in '\'
    std::wstring settingsFile;     // in settingsFolder, named as the executable, ".INI"
    std::wstring recordingFolder;  // the default recording folder; ends in '\'
};

// A copy in a folder of its own where it may write (a portable copy) keeps everything beside
// the executable. An installed copy (its uninstaller sits beside it) or one in a folder it
// cannot write to (Program Files) keeps them per user: settings and history in
// %APPDATA%\Vantorel\, recorded images in the user's Pictures folder under Vantorel\.
TDataPlaces DataPlacesFor(const std::wstring& exePath);

// True when a new file can be created in the folder (the folder ends in '\').
bool CanCreateFilesIn(const std::wstring& folder);

// The name the installer gives its uninstaller, beside the installed executable.
inline constexpr wchar_t kUninstallerName[] = L"Uninstall.exe";

// The installer's uninstall entry, and its value naming the folder of a portable copy it
// found (one it closed, or the one the Run entry started), ending in '\'.
inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantorel";
inline constexpr wchar_t kPortableCopyValue[] = L"PortableCopy";

// For a copy keeping its files per user that has no settings file yet: copies the settings
// file and the history of the portable copy the installer found (never moving or changing
// them) and forgets that copy, so this happens once. Gives the folder taken from; empty
// when there was nothing to take.
std::wstring TakeOverPortableCopy(const TDataPlaces& places, const std::wstring& exePath);

}  // namespace settings
