#pragma once
// What every benchmark starts with: the application set up as the program does it, message
// boxes answered at once, and a scratch folder under the system's temporary folder.
#include <windows.h>

#include <string>

#include "ui/Application.h"

namespace bench {

inline void StartApplication() {
    ui::Application().SetTitle(L"Vantorel");
    ui::Application().Initialize();
    ui::Application().MessageBoxHook = [](const std::wstring&, const std::wstring&, UINT) { return IDOK; };
}

// The folder (created if need be), ending in '\'.
inline std::wstring ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace bench
