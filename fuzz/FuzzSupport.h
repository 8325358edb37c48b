#pragma once
// What the fuzz targets check of every reader: a picture within the cap, an error that names
// the file, and nothing else thrown. A broken promise aborts, which libFuzzer reports as a
// crash and keeps the input of.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/Picture.h"

namespace fuzz {

[[noreturn]] void Broken(std::string_view promise);
void Expect(bool held, std::string_view promise);

// A picture a reader gave: not empty, and within the cap on pictures from files.
void CheckPicture(const ui::TBitmap& picture);
// Runs `read`; a ui::Exception must name `name`. True when it read without error.
bool ReadsOrNamesTheFile(const std::wstring& name, const std::function<void()>& read);

// A file of this process's own, for the readers that take a file: the bytes are written to it
// and its name returned.
std::wstring ScratchFile(const uint8_t* data, size_t size, const std::wstring& extension);

// The bytes as text, as the history and settings files hand it over.
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
