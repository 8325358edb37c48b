/*
 * Decodes and encodes the program's text files and parses small texts. DecodeFileText looks for a
 * byte-order mark from kMarks; a file without one goes to DecodeUnmarked, which picks ANSI or
 * unmarked UTF-8 and reports which. EncodeFileText writes the matching mark and bytes, and
 * EncodeFileTextKeepingForm decodes its own output to detect loss before falling back to a Unicode
 * form. The rest split lines, fill a message pattern, parse integers and take paths apart.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "ui/SystemText.h"

namespace ui {

namespace {

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Characters below U+0800 take one or two bytes in UTF-8.
bool FitsTwoByteUtf8(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x800; });
}

// A file without a byte-order mark: UTF-8 or ANSI, as TextEncoding says.
std::wstring DecodeUnmarked(std::string_view bytes, TextEncoding& encoding) {
    encoding = TextEncoding::Ansi;
    // ASCII alone keeps the file ANSI, so saving it later writes neither a mark nor UTF-8.
    if (IsAscii(bytes)) return ToWide(CodePage::Ansi, bytes);
    std::optional<std::wstring> utf8 = ToWideStrictly(CodePage::Utf8, bytes);
    // Bytes that are not valid UTF-8 are read as ANSI.
    if (!utf8) return ToWide(CodePage::Ansi, bytes);
    if (FitsTwoByteUtf8(*utf8) && AnsiIsDoubleByte()) {
        // If the strict ANSI reading fails, the UTF-8 reading is kept.
        if (auto ansi = ToWideStrictly(CodePage::Ansi, bytes)) return std::move(*ansi);
    }
    encoding = TextEncoding::Utf8Unmarked;
    return std::move(*utf8);
}

struct ByteOrderMark {
    TextEncoding encoding;
    std::string_view bytes;
};
// Matched with starts_with; no mark is a prefix of another, so their order does not change the
// result.
constexpr ByteOrderMark kMarks[] = {
    {TextEncoding::Utf8, "\xEF\xBB\xBF"},
    {TextEncoding::Utf16LE, "\xFF\xFE"},
    {TextEncoding::Utf16BE, "\xFE\xFF"},
};

std::string_view MarkOf(TextEncoding encoding) {
    for (const auto& mark : kMarks) {
        if (mark.encoding == encoding) return mark.bytes;
    }
    return {};
}

// An odd last byte is no character and is dropped.
std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
    // size / 2 rounds down, so the loop never reads an odd last byte.
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        auto first = static_cast<uint8_t>(bytes[2 * i]), second = static_cast<uint8_t>(bytes[2 * i + 1]);
        text[i] = static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

std::string ToUtf16(std::wstring_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

std::string ToAnsi(std::wstring_view text) { return FromWide(CodePage::Ansi, text); }

std::wstring FromAnsi(std::string_view bytes) { return ToWide(CodePage::Ansi, bytes); }

std::wstring DecodeFileText(std::string_view bytes, TextEncoding* encoding) {
    TextEncoding found = TextEncoding::Ansi;
    std::wstring text;
    auto mark = std::find_if(std::begin(kMarks), std::end(kMarks),
                             [&](const ByteOrderMark& m) { return bytes.starts_with(m.bytes); });
    if (mark == std::end(kMarks)) {
        text = DecodeUnmarked(bytes, found);
    } else {
        found = mark->encoding;
        bytes.remove_prefix(mark->bytes.size());
        text = found == TextEncoding::Utf8 ? ToWide(CodePage::Utf8, bytes) : FromUtf16(bytes, found == TextEncoding::Utf16BE);
    }
    if (encoding) *encoding = found;
    return text;
}

std::string EncodeFileText(std::wstring_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Unmarked:
            // For Utf8Unmarked MarkOf finds no entry and returns empty, so only the bytes are
            // written.
            return std::string(MarkOf(encoding)) + FromWide(CodePage::Utf8, text);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return std::string(MarkOf(encoding)) + ToUtf16(text, encoding == TextEncoding::Utf16BE);
        case TextEncoding::Ansi:
            break;
    }
    return ToAnsi(text);
}

std::string EncodeFileTextKeepingForm(std::wstring_view text, TextEncoding& form, TextEncoding unicode) {
    // What reads back unchanged was neither dropped, replaced nor approximated on the way,
    // nor taken for another form.
    std::string bytes = EncodeFileText(text, form);
    // Example: a character the ANSI code page lacks comes back as its default character, the
    // comparison fails, and the text is written in unicode instead.
    if (DecodeFileText(bytes) == text) return bytes;
    form = unicode;
    return EncodeFileText(text, form);
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF counts as one break: "a\r\n\nb" gives "a", "", "b".
        if (end < text.size() && text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
    return lines;
}

std::wstring FormatMessageText(std::wstring_view pattern, std::wstring_view value) {
    std::wstring out(pattern);
    // Only the first "%s" is replaced; a pattern without one comes back unchanged.
    if (auto at = out.find(L"%s"); at != std::wstring::npos) out.replace(at, 2, value);
    return out;
}

std::optional<int> ParseInteger(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) ++i;
    bool negative = false;
    // The sign comes before the base prefix, so "-$10" is -16 and "$-10" is no number.
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    int base = 10;
    if (i < text.size() && text[i] == L'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    // Blanks are skipped at both ends but not inside: " 12 " is 12, "1 2" is nothing.
    size_t end = text.size();
    while (end > i && std::iswspace(text[end - 1])) --end;
    // Text holding only blanks, a sign or a prefix, such as "0x", has no digits and gives nothing.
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
        // Capping at 2^40 keeps value * 16 + 15 well inside long long at every step.
        value = std::min(value * base + digit, kSaturated);
    }
    // Example: "$FFFFFFFF" is 4294967295, within 32 bits, so it becomes the pattern -1;
    // "$100000000" stays positive and clamps to INT32_MAX.
    if (base == 16 && value <= 0xFFFFFFFFLL) value = static_cast<int32_t>(static_cast<uint32_t>(value));
    // The sign applies after the pattern step, so "-$FFFFFFFF" is 1.
    if (negative) value = -value;
    // Decimal past the range clamps: "99999999999" gives INT32_MAX, "-99999999999" gives
    // INT32_MIN.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext) {
    // The last '.', '\', '/' or ':' decides; only a dot there starts an extension, so "dir.x\file"
    // keeps all of itself and gains ext.
    size_t dot = path.find_last_of(L".\\/:");
    std::wstring out(path);
    if (dot != std::wstring_view::npos && path[dot] == L'.') out.resize(dot);
    return out + std::wstring(ext);
}

std::wstring ExtractFilePath(std::wstring_view path) {
    size_t sep = path.find_last_of(L"\\/:");
    // ':' counts as a separator too, so "C:file" gives "C:".
    return sep == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, sep + 1));
}

std::wstring ExtractFileName(std::wstring_view path) {
    size_t sep = path.find_last_of(L"\\/:");
    return std::wstring(sep == std::wstring_view::npos ? path : path.substr(sep + 1));
}

std::wstring IncludeTrailingBackslash(std::wstring_view path) {
    std::wstring out(path);
    if (out.empty() || out.back() != L'\\') out += L'\\';
    return out;
}

}  // namespace ui
