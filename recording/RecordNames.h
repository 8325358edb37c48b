#pragma once
// The candidate names of one recorded image, and the rule that keeps a name made from a
// window title inside the recording folder.
#include <string>

namespace recording {

// Both without extension.
struct TRecordNames {
    std::wstring first;
    std::wstring second;  // empty when there is none
    // The first name came from a window title that leads out of the recording folder: it
    // counts as a name that cannot be written, so the second is tried.
    bool firstRefused = false;
};

// True when folder + name names a file in the folder or in one of its subfolders: no ".."
// that climbs out, no drive, root, UNC or device path, no alternate data stream. Any
// program chooses its window title, so a title must not choose where files go.
bool StaysInFolder(const std::wstring& folder, const std::wstring& name);

}  // namespace recording
