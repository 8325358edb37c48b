#include "ui/IniText.h"

#include <optional>

#include "ui/SystemText.h"

namespace ui {

namespace {

constexpr size_t npos = std::wstring::npos;

std::wstring_view Trim(std::wstring_view text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The name of a "[name]" line; nothing for other lines.
std::optional<std::wstring_view> SectionName(std::wstring_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != L'[') return std::nullopt;
    size_t close = line.find(L']');
    return Trim(line.substr(1, close == npos ? npos : close - 1));
}

// The key of a "key=value" line; nothing for comments and other lines.
std::optional<std::wstring_view> KeyName(std::wstring_view line) {
    std::wstring_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == L';') return std::nullopt;
    size_t equals = line.find(L'=');
    if (equals == npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

bool Quoted(std::wstring_view value) { return value.size() >= 2 && value.front() == L'"' && value.back() == L'"'; }

std::wstring ValueOf(std::wstring_view line) {
    std::wstring_view value = Trim(line.substr(line.find(L'=') + 1));
    if (Quoted(value)) value = value.substr(1, value.size() - 2);
    return std::wstring(value);
}

// The value as written after "key=": quoted when reading would lose its outer blanks or
// quotes.
std::wstring StoredValue(const std::wstring& value) {
    if (Trim(value).size() == value.size() && !Quoted(value)) return value;
    return L'"' + value + L'"';
}

}  // namespace

TIniText::TIniText(std::string_view bytes) { lines_ = SplitLines(DecodeFileText(bytes, &encoding_)); }

TIniText::Place TIniText::Find(const std::wstring& section, const std::wstring& key) const {
    Place place{npos, npos};
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionName(lines_[i])) {
            if (inSection) return place;  // the first section of that name is the one
            inSection = SameIgnoringCase(*name, section);
            if (inSection) place.sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        place.sectionEnd = i + 1;
        auto name = KeyName(lines_[i]);
        if (place.keyLine == npos && name && SameIgnoringCase(*name, key)) place.keyLine = i;
    }
    return place;
}

std::wstring TIniText::ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def) const {
    Place place = Find(section, key);
    return place.keyLine == npos ? def : ValueOf(lines_[place.keyLine]);
}

int TIniText::ReadInteger(const std::wstring& section, const std::wstring& key, int def) const {
    return ParseInteger(ReadString(section, key, L"")).value_or(def);
}

bool TIniText::ReadBool(const std::wstring& section, const std::wstring& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniText::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    std::wstring line = key + L"=" + StoredValue(value);
    Place place = Find(section, key);
    if (place.keyLine != npos) {
        lines_[place.keyLine] = std::move(line);
        return;
    }
    if (place.sectionEnd == npos) {
        lines_.push_back(L"[" + section + L"]");
        lines_.push_back(std::move(line));
        return;
    }
    // After the section's last entry, so blank lines that part it from the next stay there.
    size_t at = place.sectionEnd;
    while (at > 0 && Trim(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void TIniText::WriteInteger(const std::wstring& section, const std::wstring& key, int value) {
    WriteString(section, key, std::to_wstring(value));
}

void TIniText::WriteBool(const std::wstring& section, const std::wstring& key, bool value) {
    WriteString(section, key, value ? L"1" : L"0");
}

std::string TIniText::Bytes() {
    std::wstring text;
    for (const auto& line : lines_) text += line + L"\r\n";
    // Text its form cannot hold turns the file into Unicode, and it stays so.
    return EncodeFileTextKeepingForm(text, encoding_, TextEncoding::Utf16LE);
}

}  // namespace ui
