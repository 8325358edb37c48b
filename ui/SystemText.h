#pragma once
// What text needs of the system: conversions between the program's wide text (UTF-16 units)
// and the bytes of a code page (the system's ANSI code page or UTF-8), and names compared
// as the system compares them. The program asks Win32 (SystemText.cpp); builds of the file
// readers on their own convert with iconv, the ANSI code page given to them.
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class CodePage { Ansi, Utf8 };

// Characters the code page cannot take become its default character.
std::string FromWide(CodePage codePage, std::wstring_view text);
// Bytes that are no character of the code page become a stand-in character.
std::wstring ToWide(CodePage codePage, std::string_view bytes);
// The text when every byte belongs to a character of the code page; nothing otherwise.
std::optional<std::wstring> ToWideStrictly(CodePage codePage, std::string_view bytes);
// The number of the ANSI code page: 932 for Japanese, 1252 for Western languages.
unsigned AnsiCodePage();
// True when the ANSI code page takes up to two bytes a character (932 and the Chinese and
// Korean ones).
bool AnsiIsDoubleByte();

// Equal but for the case of letters, compared character by character as the system compares
// names of files, sections and keys.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace ui
