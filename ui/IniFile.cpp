#include "ui/IniFile.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/Text.h"

namespace ui {

namespace {
constexpr wchar_t kMissing[] = L"\x01missing\x01";
}

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const {
    std::wstring buffer(2048, L'\0');
    for (;;) {
        DWORD n = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path_.c_str());
        if (n + 2 < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer == kMissing ? def : buffer;
}

int TIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int def) const {
    auto value = ParseInteger(ReadString(section, key, L""));
    if (!value || *value < INT32_MIN || *value > 0xFFFFFFFFLL) return def;
    return static_cast<int>(static_cast<long>(*value));
}

bool TIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    if (!::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path_.c_str())) {
        throw Exception(FormatMessageText(L"%s に書き込めません", path_));
    }
}

void TIniFile::WriteInteger(const std::wstring& section, const std::wstring& key, int value) {
    WriteString(section, key, std::to_wstring(value));
}

void TIniFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) {
    WriteString(section, key, value ? L"1" : L"0");
}

}  // namespace ui
