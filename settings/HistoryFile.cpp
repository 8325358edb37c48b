#include "settings/HistoryFile.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/Text.h"

namespace history {

std::vector<std::wstring> SplitLines(std::string_view bytes, ui::TextEncoding* form) {
    // No code page uses CR, LF or NUL inside a character: the whole text converts first.
    std::wstring text = ui::DecodeFileText(bytes, form);
    return ui::SplitLines(std::wstring_view(text).substr(0, text.find(L'\0')));
}

std::string JoinLines(const std::vector<std::wstring>& entries, ui::TextEncoding form) {
    std::wstring text;
    for (const auto& entry : entries) {
        text += entry;
        text += L"\r\n";
    }
    // Only a file kept in UTF-8 without a mark keeps its form; one with a mark goes back to
    // ANSI when that holds it, so that earlier versions read it again.
    if (form != ui::TextEncoding::Utf8Unmarked) form = ui::TextEncoding::Ansi;
    return ui::EncodeFileTextKeepingForm(text, form, ui::TextEncoding::Utf8);
}

bool Load(const std::wstring& path, std::vector<std::wstring>& entries, ui::TextEncoding* form) {
    if (ui::FileAttributesOf(path) == INVALID_FILE_ATTRIBUTES) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes = ui::ReadWholeFile(path);
    } catch (const ui::Exception&) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s は開けません", path));
    }
    entries = SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), form);
    return true;
}

void Save(const std::wstring& path, const std::vector<std::wstring>& entries, ui::TextEncoding form) {
    std::string text = JoinLines(entries, form);
    try {
        ui::WriteFileReplacing(path, text.data(), text.size());
    } catch (const ui::FileError& e) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s を作成できません", path) + ui::FailureDetails(e));
    } catch (const ui::Exception&) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s を作成できません", path));
    }
}

}  // namespace history
