#pragma once
// The texts the image writers show: the failure messages and the last-saved status line.
#include <windows.h>

#include <string>

namespace recording {

enum class SaveStage {
    BmpColourDepth,
    GrayCompress,  // the grayscale BMP's first stage: the colour JPEG written and deleted again
    GrayWrite,     // the grayscale BMP itself
    Jpeg,
    Png,
};

// What the system said of the failure, and where a whole picture that no name took was kept.
struct SaveFailureDetails {
    std::wstring reason;  // empty when there is nothing to add
    std::wstring kept;    // empty when nothing was kept
};

// The names come with their extension; an empty second name gives the one-name text. The
// details follow the names.
std::wstring SaveFailureMessage(SaveStage stage, const std::wstring& firstFile, const std::wstring& secondFile,
                                const SaveFailureDetails& details = {});

// The status line after a save, with the system's date and time separators; `shortened`
// says that the name was cut to fit the file system's limit.
std::wstring LastSavedLine(const std::wstring& file, const SYSTEMTIME& time, bool shortened = false);

}  // namespace recording
