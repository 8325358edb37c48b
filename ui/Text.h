#pragma once
// Text conversions and formatting. The program keeps texts as wide strings; files and
// clipboard formats that are defined in the system ANSI code page are converted here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);

// How a text file of ours is stored. A byte-order mark at its start names a Unicode form;
// a file without one is in the system's ANSI code page, as files of earlier versions are.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The file's text, decoded as its byte-order mark (or its absence) says.
std::wstring DecodeFileText(std::string_view bytes, TextEncoding* encoding = nullptr);
// The file's bytes in the encoding, led by its byte-order mark unless it is ANSI.
std::string EncodeFileText(std::wstring_view text, TextEncoding encoding);
// The text in the ANSI code page when that keeps every character and the bytes cannot be
// taken for a byte-order mark when read back; nothing otherwise.
std::optional<std::string> ToAnsiLossless(std::wstring_view text);

// Lines split at CR LF, lone CR and lone LF; a break at the very end adds no line.
std::vector<std::wstring> SplitLines(std::wstring_view text);

// "%s" in pattern replaced by value (the messages of this program carry one path).
std::wstring FormatMessageText(std::wstring_view pattern, std::wstring_view value);

// Integer in decimal, or hexadecimal after "0x", "0X" or "$"; nothing for other text.
// Hexadecimal of up to eight digits is a 32-bit pattern ("$FFFFFFFF" is -1); any other
// value outside the 32-bit range stops at its nearest end, so it clamps like the rest.
std::optional<int> ParseInteger(std::wstring_view text);

std::wstring ChangeFileExt(std::wstring_view path, std::wstring_view ext);
std::wstring ExtractFilePath(std::wstring_view path);  // folder part, keeps the trailing '\'
std::wstring ExtractFileName(std::wstring_view path);
std::wstring ExpandFileName(std::wstring_view path);
// The path with one '\' at its end: added when it has none.
std::wstring IncludeTrailingBackslash(std::wstring_view path);

}  // namespace ui
