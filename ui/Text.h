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

// How a text file of ours is stored. A byte-order mark at its start names a Unicode form.
// A file without one is UTF-8 when its bytes are UTF-8 with more than ASCII in them (as
// Notepad saves by default), and otherwise in the system's ANSI code page, as files of
// earlier versions are. Under a double-byte code page (932 and the Chinese and Korean
// ones) bytes that read both ways and hold only UTF-8 characters of two bytes are taken as
// ANSI: there they are ordinary text (under 932 "ﾃｽ", two half-width katakana, whose bytes
// are "ý" in UTF-8), while text of those languages takes three bytes a character in UTF-8.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8Unmarked };

// The file's text, decoded as its byte-order mark or its bytes say.
std::wstring DecodeFileText(std::string_view bytes, TextEncoding* encoding = nullptr);
// The file's bytes in the encoding, led by its byte-order mark if it has one.
std::string EncodeFileText(std::wstring_view text, TextEncoding encoding);
// The file's bytes in `form`, the form the file was read in, when reading them back gives
// every character again; otherwise in `unicode`, a form with a byte-order mark, which then
// becomes `form`. So an ANSI file stays byte for byte as it was while the code page holds
// its text and its bytes cannot be taken for a byte-order mark or for UTF-8.
std::string EncodeFileTextKeepingForm(std::wstring_view text, TextEncoding& form, TextEncoding unicode);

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
// The path with one '\' at its end: added when it has none.
std::wstring IncludeTrailingBackslash(std::wstring_view path);

}  // namespace ui
