#pragma once
// Folder paths and folder listings for the file-system controls.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The process's current folder: without a trailing '\' except a drive's root.
std::wstring CurrentDirectory();

// The folders from the path's root down to the path itself: "C:\a\b" gives "C:\", "C:\a",
// "C:\a\b"; a network path starts at its share ("\\srv\share\"). Only a root ends in '\'.
std::vector<std::wstring> FolderChain(std::wstring_view path);

// The path with the dots and blanks that end any of its names dropped, as the system drops
// them when it makes a folder ("D:\Shots.\May \" is "D:\Shots\May\"): asked for by its
// own spelling, such a folder is one Explorer can neither open, rename nor delete. "." and
// ".." stay; a name of nothing but dots and blanks goes with its separator.
std::wstring WithoutTrailingDotsAndBlanks(std::wstring_view path);

// The name inside the folder, with one '\' between them.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The upper-case drive letter the path begins with; 0 when it names none.
wchar_t DriveLetter(std::wstring_view path);

// Runs found for every entry matching the pattern (a folder and a name with wildcards),
// "." and ".." left out; foldersOnly asks the system for folders alone where it can.
void ForEachFound(const std::wstring& pattern, bool foldersOnly,
                  const std::function<void(const WIN32_FIND_DATAW& found)>& found);

}  // namespace ui
