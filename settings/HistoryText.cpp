#include "settings/HistoryFile.h"

// The history file's text, apart from the file: it builds wherever the text decoding does.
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

}  // namespace history
