#include "settings/HistoryFile.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/Handles.h"
#include "ui/Text.h"

namespace history {

std::vector<std::wstring> SplitLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(ui::FromAnsi(bytes.substr(start)));
            break;
        }
        lines.push_back(ui::FromAnsi(bytes.substr(start, end - start)));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::wstring>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += ui::ToAnsi(entry);
        text += "\r\n";
    }
    return text;
}

bool Load(const std::wstring& path, std::vector<std::wstring>& entries) {
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    ui::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s は開けません", path));
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s は開けません", path));
    }
    bytes.resize(read);
    entries = SplitLines(bytes);
    return true;
}

bool WriteFileReplacing(const std::wstring& path, std::string_view bytes) {
    std::wstring temp = path + L".new";
    {
        ui::UniqueFile file(
            ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD written = 0;
        bool ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size() && ::FlushFileBuffers(file.get());
        if (!ok) {
            file.reset();
            ::DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

void Save(const std::wstring& path, const std::vector<std::wstring>& entries) {
    if (!WriteFileReplacing(path, JoinLines(entries))) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s を作成できません", path));
    }
}

}  // namespace history
