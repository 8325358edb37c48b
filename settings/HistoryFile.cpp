/*
 * Reads and writes the history file as a whole. Load decodes and splits it with SplitLines, and
 * Save joins with JoinLines. Each turns a library exception into a message that names the path.
 */
#include "settings/HistoryFile.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/Text.h"

namespace history {

bool Load(const std::wstring& path, std::vector<std::wstring>& entries, ui::TextEncoding* form) {
    // With no file, the result is false, and both entries and form are left untouched.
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
        // A FileError adds its details to the message; any other ui::Exception gives the bare
        // message.
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s を作成できません", path) + ui::FailureDetails(e));
    } catch (const ui::Exception&) {
        throw ui::Exception(ui::FormatMessageText(L"ﾌｧｲﾙ %s を作成できません", path));
    }
}

}  // namespace history
