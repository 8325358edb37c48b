/*
 * Builds and takes apart folder paths as plain strings, and lists a folder's entries. FolderChain
 * and WithoutTrailingDotsAndBlanks both start from RootLength. They copy the root as it stands and
 * then walk the names after it one separator at a time, so a drive root, a share or a lone '\' is
 * never split. CurrentDirectory and ForEachFound are the only ones that ask the system.
 */
#include "ui/Folders.h"

#include "ui/Handles.h"

namespace ui {

std::wstring CurrentDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    // GetCurrentDirectoryW returns the length without its terminator when the buffer is big
    // enough, and the size it needs otherwise. The loop grows the buffer to that size and asks
    // again. A failure returns 0, which ends the loop with an empty string.
    for (;;) {
        DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n);
    }
}

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of the root: "C:\" (or "C:"), "\\srv\share\", a lone "\"; 0 for a relative path.
size_t RootLength(std::wstring_view path) {
    if (path.size() >= 2 && path[1] == L':') return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // A network root is the two leading separators plus two names, each with the separator
        // after it when there is one: "\\srv\share\x" gives 12, the length of "\\srv\share\".
        size_t at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !IsSeparator(path[at])) ++at;
            if (at < path.size()) ++at;
        }
        return at;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

std::vector<std::wstring> FolderChain(std::wstring_view path) {
    size_t rootLength = RootLength(path);
    std::wstring root(path.substr(0, rootLength));
    // A root of "C:" becomes "C:\", so a chain that has a root starts with an entry ending in '\'.
    if (rootLength > 0 && !IsSeparator(root.back())) root += L'\\';
    std::vector<std::wstring> chain;
    if (!root.empty()) chain.push_back(root);
    std::wstring folder = root;
    size_t at = rootLength;
    while (at < path.size()) {
        size_t end = at;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        // Doubled separators give empty names, which are skipped. For a relative path the first
        // name stands alone, with no separator before it.
        if (end > at) {
            folder =
                chain.empty() ? std::wstring(path.substr(at, end - at)) : JoinPath(folder, path.substr(at, end - at));
            chain.push_back(folder);
        }
        at = end + 1;
    }
    return chain;
}

std::wstring WithoutTrailingDotsAndBlanks(std::wstring_view path) {
    const size_t rootLength = RootLength(path);
    std::wstring out(path.substr(0, rootLength));
    size_t at = rootLength;
    while (at < path.size()) {
        size_t end = at;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        std::wstring_view name = path.substr(at, end - at);
        // For a name of nothing but dots and blanks, find_last_not_of gives npos, and npos + 1
        // wraps to 0, so the name becomes empty. "May . " gives "May", and "..." gives "" and is
        // dropped with its separator.
        if (name != L"." && name != L"..") name = name.substr(0, name.find_last_not_of(L". ") + 1);
        const bool separator = end < path.size();
        // An empty name here is a doubled separator, which stays as typed.
        if (!name.empty() || end == at) {
            out += name;
            if (separator) out += path[end];
        }
        at = end + 1;
    }
    return out;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && !IsSeparator(path.back())) path += L'\\';
    return path + std::wstring(name);
}

wchar_t DriveLetter(std::wstring_view path) {
    if (path.size() < 2 || path[1] != L':') return 0;
    wchar_t c = path[0];
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
    return c >= L'A' && c <= L'Z' ? c : 0;
}

void ForEachFound(const std::wstring& pattern, bool foldersOnly,
                  const std::function<void(const WIN32_FIND_DATAW& found)>& found) {
    WIN32_FIND_DATAW data{};
    UniqueFind find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                       foldersOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch, nullptr,
                                       0));
    // No match gives an invalid handle, and then found is never run.
    if (!find) return;
    do {
        std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") found(data);
    } while (::FindNextFileW(find.get(), &data));
}

}  // namespace ui
