#pragma once
// The text of a Windows profile (INI) file held in memory, changed key by key. It keeps the
// form its bytes were in: the ANSI code page, byte for byte as before, while every character
// fits, and UTF-8 without a byte-order mark (a file saved by Notepad) while it reads back as
// UTF-8; otherwise it becomes UTF-16LE with a byte-order mark, which the system's profile
// functions read and write too. Sections, keys, comments and blank lines of other programs
// are kept as they are.
#include <string>
#include <string_view>
#include <vector>

#include "ui/Text.h"

namespace ui {

class TIniText {
public:
    TIniText() = default;
    // The bytes of a file, decoded as their byte-order mark or the bytes themselves say.
    explicit TIniText(std::string_view bytes);

    // Section and key names ignore case; the value is trimmed and loses enclosing quotes.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const;
    // Decimal or "0x"/"0X"/"$" hexadecimal; anything else gives the default.
    int ReadInteger(const std::wstring& section, const std::wstring& key, int def) const;
    bool ReadBool(const std::wstring& section, const std::wstring& key, bool def) const;

    // Changes the text; a missing key or section is added. A value that reading would trim
    // or unquote is written in quotes, so it reads back as it was.
    void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void WriteInteger(const std::wstring& section, const std::wstring& key, int value);
    void WriteBool(const std::wstring& section, const std::wstring& key, bool value);

    // The bytes of the whole text, in its form where that holds every character, else in
    // UTF-16LE, which becomes its form.
    std::string Bytes();
    TextEncoding Encoding() const { return encoding_; }

private:
    struct Place {
        size_t sectionEnd;  // the line after the section's last line; npos: no such section
        size_t keyLine;     // npos: no such key in the section
    };
    Place Find(const std::wstring& section, const std::wstring& key) const;

    std::vector<std::wstring> lines_;
    TextEncoding encoding_ = TextEncoding::Ansi;
};

}  // namespace ui
