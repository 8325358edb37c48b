// Reading and writing the Run entry.
#include "app/StartWithWindows.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/Text.h"

namespace startup {
namespace {

// The entry's text, empty when there is none.
std::wstring ReadEntry() {
    DWORD bytes = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return {};
    }
    text.resize(::wcsnlen(text.c_str(), text.size()));
    return text;
}

}  // namespace

std::wstring RunCommand(const std::wstring& exePath) { return L"\"" + ui::ExpandFileName(exePath) + L"\""; }

bool IsRegistered(const std::wstring& exePath) {
    std::wstring entry = ReadEntry();
    std::wstring command = RunCommand(exePath);
    // Windows paths compare without regard to case.
    return ::CompareStringOrdinal(entry.c_str(), -1, command.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void SetRegistered(const std::wstring& exePath, bool registered) {
    LSTATUS status;
    if (registered) {
        std::wstring command = RunCommand(exePath);
        status = ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, command.c_str(),
                                   static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS) throw ui::Exception(L"Windows 起動時に実行する設定を変更できません");
}

}  // namespace startup
