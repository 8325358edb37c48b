#pragma once
// The text history file: one entry per line, newest first, CR LF after each. It is ANSI
// text, as earlier versions wrote it, while every entry fits the system code page, and
// UTF-8 with a byte-order mark otherwise: that keeps every character, and byte-wise
// readers (earlier versions among them) still find the lines and the ASCII in them. A file
// the user keeps in UTF-8 without a byte-order mark (as Notepad saves it) stays so.
#include <string>
#include <string_view>
#include <vector>

#include "ui/Text.h"

namespace history {

// The text decoded as its byte-order mark or its bytes say (ui::DecodeFileText), then split
// at CR LF, lone CR and lone LF; the text ends at the first NUL; a final line break adds no
// entry. `form` gets the form the file is in.
std::vector<std::wstring> SplitLines(std::string_view bytes, ui::TextEncoding* form = nullptr);
// The entries in the form a file read in `form` is written back in.
std::string JoinLines(const std::vector<std::wstring>& entries, ui::TextEncoding form = ui::TextEncoding::Ansi);

// Nothing when no file exists; throws "ﾌｧｲﾙ <path> は開けません" when it cannot be read.
bool Load(const std::wstring& path, std::vector<std::wstring>& entries, ui::TextEncoding* form = nullptr);
// Writes beside the file and replaces it only when complete; throws
// "ﾌｧｲﾙ <path> を作成できません" on failure, leaving the old file as it was. `form` is the
// form the file was read in.
void Save(const std::wstring& path, const std::vector<std::wstring>& entries,
          ui::TextEncoding form = ui::TextEncoding::Ansi);

}  // namespace history
