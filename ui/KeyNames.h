#pragma once
// Names of keys as menus show them and the settings file stores them ("A", "F5", "PrtSc").
#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// The key's name; a key without a name of its own is written as "#" and its hex code.
std::wstring KeyName(WORD key);
// The key of a name KeyName gives (any case); 0 for a name it does not know.
WORD KeyFromName(std::wstring_view name);

}  // namespace ui
