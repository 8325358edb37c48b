#pragma once
// A Windows profile (INI) file held in memory: read once when opened, changed key by key,
// and written back whole by UpdateFile. It keeps the form it was read in: the ANSI code
// page, byte for byte as before, while every character fits, and UTF-8 without a byte-order
// mark (a file saved by Notepad) while it reads back as UTF-8; otherwise it becomes UTF-16LE
// with a byte-order mark, which the system's profile functions read and write too. The new
// text goes beside the file and is swapped in, so a crash at any moment leaves the old file
// or the new one, never a torn or empty one. Sections, keys, comments and blank lines of
// other programs are kept as they are.
#include <string>
#include <vector>

#include "ui/Text.h"

namespace ui {

class TIniFile {
public:
    // A missing file reads as empty; an unreadable one too, and then refuses UpdateFile.
    explicit TIniFile(std::wstring path);
    const std::wstring& FileName() const { return path_; }

    // Section and key names ignore case; the value is trimmed and loses enclosing quotes.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const;
    // Decimal or "0x"/"0X"/"$" hexadecimal; anything else gives the default.
    int ReadInteger(const std::wstring& section, const std::wstring& key, int def) const;
    bool ReadBool(const std::wstring& section, const std::wstring& key, bool def) const;

    // Changes the text in memory; a missing key or section is added. A value that reading
    // would trim or unquote is written in quotes, so it reads back as it was.
    void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void WriteInteger(const std::wstring& section, const std::wstring& key, int value);
    void WriteBool(const std::wstring& section, const std::wstring& key, bool value);

    // Writes the whole text to the file; throws with "<path> に書き込めません" on failure,
    // leaving the file as it was.
    void UpdateFile();

private:
    struct Place {
        size_t sectionEnd;  // the line after the section's last line; npos: no such section
        size_t keyLine;     // npos: no such key in the section
    };
    Place Find(const std::wstring& section, const std::wstring& key) const;

    std::wstring path_;
    std::vector<std::wstring> lines_;
    // The form it was read in, which it keeps where it can.
    TextEncoding encoding_ = TextEncoding::Ansi;
    // It exists but could not be read: never replace what we did not see.
    bool unreadable_ = false;
};

}  // namespace ui
