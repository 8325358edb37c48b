// The system's text services through iconv, where the file readers are built on their own.
// Wide text holds UTF-16 units as in the program, whatever the size of wchar_t here. The ANSI
// code page is 932 unless VANTOREL_ANSI_CODE_PAGE names another. Where the system would put a
// stand-in for what does not convert, this puts '?' in bytes and U+FFFD in text.
#include "ui/SystemText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

namespace ui {

namespace {

std::string CodePageName(CodePage codePage) {
    return codePage == CodePage::Utf8 ? "UTF-8" : "CP" + std::to_string(AnsiCodePage());
}

// A conversion, opened once per thread and direction.
class TConversion {
public:
    TConversion(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) std::abort();
    }
    ~TConversion() { iconv_close(handle_); }
    TConversion(const TConversion&) = delete;
    TConversion& operator=(const TConversion&) = delete;

    // Converts all of `in`; at what does not convert, `skip` input bytes are passed over and
    // `standIn` is written instead. False when that happened.
    bool Convert(std::string_view in, size_t skip, std::string_view standIn, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        bool whole = true;
        char* from = const_cast<char*>(in.data());
        size_t left = in.size();
        std::vector<char> buffer(in.size() * 4 + 16);
        while (left > 0) {
            char* to = buffer.data();
            size_t room = buffer.size();
            const size_t result = iconv(handle_, &from, &left, &to, &room);
            out.append(buffer.data(), to);
            if (result != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) continue;
            whole = false;  // EILSEQ or EINVAL: a unit that does not convert, or one cut short
            const size_t passed = std::min(skip, left);
            from += passed;
            left -= passed;
            out.append(standIn);
        }
        return whole;
    }

private:
    iconv_t handle_;
};

TConversion& ConversionOf(CodePage codePage, bool toWide) {
    thread_local TConversion ansiToWide("UTF-16LE", CodePageName(CodePage::Ansi)),
        ansiFromWide(CodePageName(CodePage::Ansi), "UTF-16LE"), utf8ToWide("UTF-16LE", "UTF-8"),
        utf8FromWide("UTF-8", "UTF-16LE");
    if (codePage == CodePage::Utf8) return toWide ? utf8ToWide : utf8FromWide;
    return toWide ? ansiToWide : ansiFromWide;
}

std::string Utf16Bytes(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8 & 0xFF));
    }
    return bytes;
}

std::wstring FromUtf16Bytes(const std::string& bytes) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
}

std::optional<std::wstring> ToWideIf(CodePage codePage, std::string_view bytes, bool strictly) {
    std::string units;
    const bool whole = ConversionOf(codePage, true).Convert(bytes, 1, std::string_view("\xFD\xFF", 2), units);
    if (strictly && !whole) return std::nullopt;
    return FromUtf16Bytes(units);
}

}  // namespace

std::string FromWide(CodePage codePage, std::wstring_view text) {
    std::string out;
    const std::string_view standIn = codePage == CodePage::Utf8 ? "\xEF\xBF\xBD" : "?";
    ConversionOf(codePage, false).Convert(Utf16Bytes(text), 2, standIn, out);
    return out;
}

std::wstring ToWide(CodePage codePage, std::string_view bytes) { return *ToWideIf(codePage, bytes, false); }

std::optional<std::wstring> ToWideStrictly(CodePage codePage, std::string_view bytes) {
    return ToWideIf(codePage, bytes, true);
}

unsigned AnsiCodePage() {
    static const unsigned codePage = [] {
        const char* named = std::getenv("VANTOREL_ANSI_CODE_PAGE");
        return named ? static_cast<unsigned>(std::strtoul(named, nullptr, 10)) : 932u;
    }();
    return codePage;
}

bool AnsiIsDoubleByte() {
    const unsigned codePage = AnsiCodePage();
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
    return true;
}

}  // namespace ui
