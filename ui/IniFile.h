#pragma once
// A Windows profile (INI) file held in memory (TIniText): read once when opened, changed key
// by key, and written back whole by UpdateFile. The new text goes beside the file and is
// swapped in, so a crash at any moment leaves the old file or the new one, never a torn or
// empty one.
#include <string>

#include "ui/IniText.h"

namespace ui {

class TIniFile : public TIniText {
public:
    // A missing file reads as empty; an unreadable one too, and then refuses UpdateFile.
    explicit TIniFile(std::wstring path);
    const std::wstring& FileName() const { return path_; }

    // Writes the whole text to the file; throws with "<path> に書き込めません" on failure,
    // leaving the file as it was.
    void UpdateFile();

private:
    std::wstring path_;
    // It exists but could not be read: never replace what we did not see.
    bool unreadable_ = false;
};

}  // namespace ui
