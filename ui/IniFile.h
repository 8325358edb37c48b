#pragma once
// A Windows profile (INI) file, read and written key by key through the system.
#include <string>

namespace ui {

class TIniFile {
public:
    explicit TIniFile(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& FileName() const { return path_; }

    std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const;
    // Decimal or "0x"/"0X"/"$" hexadecimal; anything else gives the default.
    int ReadInteger(const std::wstring& section, const std::wstring& key, int def) const;
    bool ReadBool(const std::wstring& section, const std::wstring& key, bool def) const;

    // Each write throws with "<path> に書き込めません" when the file cannot be written.
    void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void WriteInteger(const std::wstring& section, const std::wstring& key, int value);
    void WriteBool(const std::wstring& section, const std::wstring& key, bool value);

private:
    std::wstring path_;
};

}  // namespace ui
