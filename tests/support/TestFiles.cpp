/*
 * Reads and writes whole files as raw bytes, with no newline translation, naming them by wide
 * paths through std::filesystem::path.
 */
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

// A file that cannot be opened reads as an empty string, because its buffer yields no characters.
std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // Truncates any existing file, so it then holds exactly the bytes given.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
