#include "recording/RecordNames.h"

#include <windows.h>

namespace recording {

namespace {

// The path as the system resolves it when a file is created: "." and ".." taken out,
// "/" made "\", trailing dots and blanks of a part dropped.
std::wstring FullPath(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return {};
    full.resize(length);
    return full;
}

}  // namespace

std::wstring NumberedName(const std::wstring& name, const std::wstring& number, size_t room, bool& shortened) {
    const size_t separator = name.find_last_of(L"\\/");
    const size_t partStart = separator == std::wstring::npos ? 0 : separator + 1;
    const size_t limit = kNameLimit > number.size() + room ? kNameLimit - number.size() - room : 0;
    if (name.size() - partStart <= limit) return name + number;
    size_t end = partStart + limit;
    // The high half of a pair does not stay alone.
    if (end > partStart && IS_HIGH_SURROGATE(name[end - 1])) --end;
    shortened = true;
    return name.substr(0, end) + number;
}

bool StaysInFolder(const std::wstring& folder, const std::wstring& name) {
    // A colon makes a drive-relative path or a stream; a leading separator starts at a root
    // (after the folder field "\", "\\?\..." would even be a device path).
    if (name.find(L':') != std::wstring::npos) return false;
    if (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) return false;
    std::wstring base = FullPath(folder);
    std::wstring full = FullPath(folder + name);
    if (base.empty() || full.empty()) return false;
    if (base.back() != L'\\') base += L'\\';
    return full.size() > base.size() && ::CompareStringOrdinal(full.data(), static_cast<int>(base.size()), base.data(),
                                                               static_cast<int>(base.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace recording
