#pragma once
// The user's Run entry that starts the program when they log on to Windows.
#include <string>

namespace startup {

// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, value "Vantorel".
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Vantorel";

// The entry's command: the full path in quotes, so that a path with blanks starts it too.
std::wstring RunCommand(const std::wstring& exePath);

// True when the entry starts this executable (an entry for another copy does not count).
bool IsRegistered(const std::wstring& exePath);

// Writes the entry for this executable, replacing one for another path, or deletes it.
void SetRegistered(const std::wstring& exePath, bool registered);

}  // namespace startup
