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

// The names come with their extension; an empty second name gives the one-name text.
std::wstring SaveFailureMessage(SaveStage stage, const std::wstring& firstFile, const std::wstring& secondFile);

// The status line after a save, with the system's date and time separators.
std::wstring LastSavedLine(const std::wstring& file, const SYSTEMTIME& time);

}  // namespace recording
