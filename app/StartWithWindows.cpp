// Reading and writing the Run entry and its switch.
#include "app/StartWithWindows.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/FileSystem.h"
#include "ui/Registry.h"
#include "ui/Text.h"

namespace startup {
namespace {

// False only when the switch says off; no switch, or one unreadable, leaves the entry on.
bool SwitchedOn() {
    BYTE state[12] = {};
    DWORD bytes = sizeof(state);
    if (::RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, kRunValue, RRF_RT_REG_BINARY, nullptr, state, &bytes) !=
            ERROR_SUCCESS ||
        bytes == 0) {
        return true;
    }
    return (state[0] & 1) == 0;
}

void Check(LSTATUS status) {
    if (status != ERROR_SUCCESS) throw ui::Exception(L"Windows 起動時に実行する設定を変更できません");
}

LSTATUS Removed(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status; }

}  // namespace

std::wstring RunCommand(const std::wstring& exePath) { return L"\"" + ui::ExpandFileName(exePath) + L"\""; }

bool IsRegistered(const std::wstring& exePath) {
    std::wstring entry = ui::ReadRegistryText(HKEY_CURRENT_USER, kRunKey, kRunValue);
    std::wstring command = RunCommand(exePath);
    // Windows paths compare without regard to case.
    return ::CompareStringOrdinal(entry.c_str(), -1, command.c_str(), -1, TRUE) == CSTR_EQUAL && SwitchedOn();
}

void SetRegistered(const std::wstring& exePath, bool registered) {
    if (!registered) {
        Check(Removed(::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue)));
        Check(Removed(::RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, kRunValue)));
        return;
    }
    std::wstring command = RunCommand(exePath);
    Check(::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, command.c_str(),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))));
    // On, as Task Manager writes it.
    const BYTE on[12] = {2};
    Check(::RegSetKeyValueW(HKEY_CURRENT_USER, kApprovedKey, kRunValue, REG_BINARY, on, sizeof(on)));
}

}  // namespace startup
