/*
 * Converts between wide text and code-page bytes with WideCharToMultiByte and MultiByteToWideChar,
 * each called twice: once for the length, once to fill the buffer. Empty input returns early
 * because both functions fail on a length of zero.
 */
#include "ui/SystemText.h"

#include <windows.h>

namespace ui {

namespace {

// Every value other than Utf8 maps to the system ANSI code page.
UINT SystemCodePage(CodePage codePage) { return codePage == CodePage::Utf8 ? CP_UTF8 : CP_ACP; }

}  // namespace

std::string FromWide(CodePage codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const UINT page = SystemCodePage(codePage);
    const int size = static_cast<int>(text.size());
    int n = ::WideCharToMultiByte(page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(page, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring ToWide(CodePage codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const UINT page = SystemCodePage(codePage);
    const int size = static_cast<int>(bytes.size());
    int n = ::MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(page, 0, bytes.data(), size, out.data(), n);
    return out;
}

std::optional<std::wstring> ToWideStrictly(CodePage codePage, std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    const UINT page = SystemCodePage(codePage);
    const int size = static_cast<int>(bytes.size());
    int n = ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    // With MB_ERR_INVALID_CHARS an invalid byte makes the length call return 0, which here means
    // the bytes do not belong to this code page.
    if (n == 0) return std::nullopt;
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n);
    return out;
}

unsigned AnsiCodePage() { return ::GetACP(); }

bool AnsiIsDoubleByte() {
    CPINFO info;
    // MaxCharSize is 2 for double-byte code pages and 1 for single-byte ones.
    return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // The comparison is ordinal, not by locale rules; TRUE asks it to ignore case.
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace ui
