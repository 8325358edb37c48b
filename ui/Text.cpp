#include "ui/Text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>

namespace ui {

std::string ToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(std::string_view bytes) {
    if (bytes.empty()) return {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
    return lines;
}

std::wstring FormatMessageText(std::wstring_view pattern, std::wstring_view value) {
    std::wstring out(pattern);
    if (auto at = out.find(L"%s"); at != std::wstring::npos) out.replace(at, 2, value);
    return out;
}

std::optional<int> ParseInteger(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    int base = 10;
    if (i < text.size() && text[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    size_t end = text.size();
    while (end > i && std::iswspace(text[end - 1])) --end;
    if (i == end) return std::nullopt;
    // Past this every value lands on the same end of the range; no overflow however long.
    constexpr long long kSaturated = 1LL << 40;
    long long value = 0;
    for (; i < end; ++i) {
        wchar_t c = text[i];
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return std::nullopt;
        value = std::min(value * base + digit, kSaturated);
    }
    if (base == 16 && value <= 0xFFFFFFFFLL) value = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext) {
    size_t dot = path.find_last_of(L".\\/:");
    std::wstring out(path);
    if (dot != std::wstring_view::npos && path[dot] == L'.') out.resize(dot);
    return out + std::wstring(ext);
}

std::wstring ExtractFilePath(std::wstring_view path) {
    size_t sep = path.find_last_of(L"\\/:");
    return sep == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, sep + 1));
}

std::wstring ExtractFileName(std::wstring_view path) {
    size_t sep = path.find_last_of(L"\\/:");
    return std::wstring(sep == std::wstring_view::npos ? path : path.substr(sep + 1));
}

std::wstring ExpandFileName(std::wstring_view path) {
    std::wstring in(path);
    DWORD n = ::GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
    if (n == 0) return in;
    std::wstring out(n, L'\0');
    n = ::GetFullPathNameW(in.c_str(), n, out.data(), nullptr);
    out.resize(n);
    return out;
}

std::wstring IncludeTrailingBackslash(std::wstring_view path) {
    std::wstring out(path);
    if (out.empty() || out.back() != L'\\') out += L'\\';
    return out;
}

}  // namespace ui
