/*
 * Fills a sorted list with the files in directory_ matching the ';'-separated mask, leaving out
 * folders, hidden and system files. Every refill and every selection change runs OnChange.
 */
#include "ui/FileListBox.h"

#include <algorithm>
#include <set>

#include "ui/Folders.h"

namespace ui {

namespace {

std::set<std::wstring> MatchingFiles(const std::wstring& folder, const std::wstring& mask) {
    std::set<std::wstring> names;  // a file that matches two patterns is listed once
    size_t at = 0;
    // `<=` lets the piece after the last ';' be read: "*.bmp; *.png" gives "*.bmp" (0 to 5), then
    // " *.png" trimmed (6 to 12), then at 13 the loop ends.
    while (at <= mask.size()) {
        size_t end = std::min(mask.find(L';', at), mask.size());
        std::wstring pattern = mask.substr(at, end - at);
        pattern.erase(0, pattern.find_first_not_of(L' '));
        // An all-blank piece is erased whole by the line above, and erasing from 0 here leaves it
        // empty, so it is skipped.
        pattern.erase(pattern.find_last_not_of(L' ') + 1);
        if (!pattern.empty()) {
            ForEachFound(JoinPath(folder, pattern), false, [&](const WIN32_FIND_DATAW& found) {
                constexpr DWORD kNotShown = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
                if (!(found.dwFileAttributes & kNotShown)) names.insert(found.cFileName);
            });
        }
        at = end + 1;
    }
    return names;
}

}  // namespace

TFileListBox::TFileListBox(TWinContainer* parent, int left, int top, int width, int height, Params params)
    : TListBox(parent, left, top, width, height, {.multiSelect = params.multiSelect, .sorted = true}),
      directory_(CurrentDirectory()) {
    Update();
}

void TFileListBox::SetDirectory(const std::wstring& path) {
    directory_ = path;
    Update();
}

void TFileListBox::SetMask(const std::wstring& mask) {
    mask_ = mask;
    Update();
}

void TFileListBox::Update() {
    // The clear and the adds are bracketed by BeginUpdate and EndUpdate, with OnChange run only
    // after EndUpdate.
    BeginUpdate();
    Clear();
    for (const std::wstring& name : MatchingFiles(directory_, mask_)) Add(name);
    EndUpdate();
    if (OnChange) OnChange();
}

void TFileListBox::SelectionChanged() {
    TListBox::SelectionChanged();
    if (OnChange) OnChange();
}

}  // namespace ui
