#pragma once
// Values of the user's registry.
#include <windows.h>

#include <string>

namespace ui {

// A text value (REG_SZ) of any length; empty when there is none or it cannot be read.
std::wstring ReadRegistryText(HKEY root, const wchar_t* key, const wchar_t* value);

}  // namespace ui
