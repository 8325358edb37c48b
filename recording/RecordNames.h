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
    // The name was cut to fit the file system's limit on one name.
    bool firstShortened = false;
    bool secondShortened = false;
};

// The most characters one name of a path may have (NTFS and FAT count UTF-16 units).
inline constexpr size_t kNameLimit = 255;

// `name` followed by `number` (a relative path whose last part gets the number), with that
// last part cut so that it and `room` more characters (an extension, a temporary's ending)
// stay within kNameLimit. The number is always kept whole; a character is never split.
// Sets `shortened` when something was cut.
std::wstring NumberedName(const std::wstring& name, const std::wstring& number, size_t room, bool& shortened);

// True when folder + name names a file in the folder or in one of its subfolders: no ".."
// that climbs out, no drive, root, UNC or device path, no alternate data stream. Any
// program chooses its window title, so a title must not choose where files go.
bool StaysInFolder(const std::wstring& folder, const std::wstring& name);

}  // namespace recording
