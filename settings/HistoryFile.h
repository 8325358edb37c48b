#pragma once
// The text history file: ANSI text, one entry per line, newest first, CR LF after each.
#include <string>
#include <string_view>
#include <vector>

namespace history {

// Lines split at CR LF, lone CR and lone LF; the text ends at the first NUL; a final line
// break adds no entry.
std::vector<std::wstring> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<std::wstring>& entries);

// Nothing when no file exists; throws "ﾌｧｲﾙ <path> は開けません" when it cannot be read.
bool Load(const std::wstring& path, std::vector<std::wstring>& entries);
// Writes beside the file and replaces it only when complete; throws
// "ﾌｧｲﾙ <path> を作成できません" on failure, leaving the old file as it was.
void Save(const std::wstring& path, const std::vector<std::wstring>& entries);

}  // namespace history
