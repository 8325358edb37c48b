/*
 * Gives each virtual key code a short name. Function keys, letters, digits and numeric-pad digits
 * are built from their codes, a fixed table covers other common keys, and any remaining code
 * becomes its hex value. KeyFromName reverses this by naming every code from 1 to 255 and
 * comparing names without case.
 */
#include "ui/KeyNames.h"

#include <cwchar>
#include <cwctype>
#include <iterator>

namespace ui {

namespace {

struct NamedKey {
    WORD key;
    const wchar_t* name;
};

constexpr NamedKey kNamedKeys[] = {
    {VK_DELETE, L"Del"},   {VK_ESCAPE, L"Esc"},    {VK_RETURN, L"Enter"}, {VK_SNAPSHOT, L"PrtSc"},
    {VK_PAUSE, L"Pause"},  {VK_INSERT, L"Ins"},    {VK_HOME, L"Home"},    {VK_END, L"End"},
    {VK_PRIOR, L"PgUp"},   {VK_NEXT, L"PgDn"},     {VK_LEFT, L"Left"},    {VK_UP, L"Up"},
    {VK_RIGHT, L"Right"},  {VK_DOWN, L"Down"},     {VK_SPACE, L"Space"},  {VK_TAB, L"Tab"},
    {VK_BACK, L"BkSp"},    {VK_MULTIPLY, L"Num*"}, {VK_ADD, L"Num+"},     {VK_SUBTRACT, L"Num-"},
    {VK_DECIMAL, L"Num."}, {VK_DIVIDE, L"Num/"},
};

bool SameName(std::wstring_view a, const wchar_t* b) {
    const size_t length = std::wcslen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    }
    return true;
}

}  // namespace

std::wstring KeyName(WORD key) {
    // For example, VK_F5 gives "F5".
    if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
    // The key codes of letters and digits equal their upper-case characters, so the code itself is
    // the name.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return L"Num" + std::to_wstring(key - VK_NUMPAD0);
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return named.name;
    }
    wchar_t code[8];
    // For example, code 186 gives "#BA".
    std::swprintf(code, std::size(code), L"#%02X", key);
    return code;
}

WORD KeyFromName(std::wstring_view name) {
    // An empty name never matches, so it is turned down before the search.
    if (name.empty()) return 0;
    // Tries each code below 0x100 in turn, so "#" names round-trip as well. A name that several
    // codes share gives the lowest of them.
    for (int key = 1; key < 0x100; ++key) {
        if (SameName(name, KeyName(static_cast<WORD>(key)).c_str())) return static_cast<WORD>(key);
    }
    return 0;
}

}  // namespace ui
