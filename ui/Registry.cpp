/*
 * Reads a REG_SZ value by asking RegGetValueW first for its size in bytes, then for the text.
 */
#include "ui/Registry.h"

namespace ui {

std::wstring ReadRegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
    DWORD bytes = 0;
    if (::RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) return {};
    // The byte count includes the terminating null; cutting at the first null drops it.
    text.resize(::wcsnlen(text.c_str(), text.size()));
    return text;
}

}  // namespace ui
