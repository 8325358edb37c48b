#pragma once
// The user's Run entry that starts the program when they log on to Windows, and the switch
// beside it that Task Manager and the system's settings turn on and off.
#include <string>

namespace startup {

// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, value "Vantorel".
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Vantorel";
// Task Manager's switch for the entry, a value of the same name: 12 bytes, the first even
// while the entry is on (2, and 6 from some versions), odd while it is off (3, followed by
// the time it was turned off). No value means on.
inline constexpr wchar_t kApprovedKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// The entry's command: the full path in quotes, so that a path with blanks starts it too.
std::wstring RunCommand(const std::wstring& exePath);

// True when Windows starts this executable at logon: the entry starts it (an entry for
// another copy does not count) and it is not switched off.
bool IsRegistered(const std::wstring& exePath);

// Writes the entry for this executable, replacing one for another path, and switches it on;
// or deletes the entry and its switch.
void SetRegistered(const std::wstring& exePath, bool registered);

}  // namespace startup
