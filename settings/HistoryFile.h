#pragma once
// The text history file: one entry per line, newest first, CR LF after each. It is ANSI
// text, as earlier versions wrote it, while every entry fits the system code page, and
// UTF-8 with a byte-order mark otherwise: that keeps every character, and byte-wise
// readers (earlier versions among them) still find the lines and the ASCII in them.
#include <string>
#include <string_view>
#include <vector>

namespace history {

// The text decoded as its byte-order mark says (ANSI without one), then split at CR LF,
// lone CR and lone LF; the text ends at the first NUL; a final line break adds no entry.
std::vector<std::wstring> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<std::wstring>& entries);

// Nothing when no file exists; throws "ﾌｧｲﾙ <path> は開けません" when it cannot be read.
bool Load(const std::wstring& path, std::vector<std::wstring>& entries);
// Writes beside the file and replaces it only when complete; throws
// "ﾌｧｲﾙ <path> を作成できません" on failure, leaving the old file as it was.
void Save(const std::wstring& path, const std::vector<std::wstring>& entries);

}  // namespace history
