/*
 * Tests a file name against a ';'-separated filter by comparing extensions after both are
 * upper-cased with CharUpperBuffW.
 */
#include "viewer/FileFilter.h"

#include <windows.h>

namespace viewer {

namespace {

// Upper case as the system's locale has it, so the test ignores case for any script.
std::wstring UpperCase(std::wstring_view text) {
    std::wstring upper(text);
    if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

}  // namespace

std::wstring_view ExtensionOf(std::wstring_view text) {
    size_t at = text.find_last_of(L".\\:");
    // Example: "A.B\C" gives empty, since a backslash follows the dot.
    if (at == std::wstring_view::npos || text[at] != L'.') return {};
    return text.substr(at);
}

bool CheckExt(std::wstring_view name, std::wstring_view filter) {
    if (filter.empty()) return true;
    const std::wstring upperName = UpperCase(name), patterns = UpperCase(filter);
    const std::wstring_view ext = ExtensionOf(upperName);
    for (size_t start = 0;;) {
        size_t end = patterns.find(L';', start);
        // When end is npos, end - start runs past the text, and substr takes all that remains.
        std::wstring_view pattern = std::wstring_view(patterns).substr(start, end - start);
        std::wstring_view patternExt = ExtensionOf(pattern);
        // A name without an extension passes only a ".*" pattern: "README" fails "*.TXT".
        if (patternExt == L".*" || (!ext.empty() && patternExt == ext)) return true;
        if (end == std::wstring::npos) return false;
        start = end + 1;
    }
}

}  // namespace viewer
