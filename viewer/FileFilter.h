#pragma once
// Which files the file list shows: extension patterns such as "*.BMP;*.JPG".
#include <string>
#include <string_view>

namespace viewer {

// The text from its last "." on, provided no "\" or ":" follows that "."; empty otherwise.
std::wstring_view ExtensionOf(std::wstring_view text);

// True when the name passes the filter. An empty filter passes every name. Otherwise the
// filter is a list of patterns split at ";", and only a pattern's extension counts, compared
// without regard to case: ".*" passes every name, any other extension the names that end in
// it. A pattern without "." passes nothing, so neither does a blank after an extension.
bool CheckExt(std::wstring_view name, std::wstring_view filter);

}  // namespace viewer
