/*
 * Holds the checks every fuzz target shares: a failed check prints its promise and aborts,
 * pictures must hold pixels within the file cap, and a reader's ui::Exception must name the file
 * it read, while any other exception passes on.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ui/Exception.h"
#include "ui/FileBytes.h"
#include "ui/SystemText.h"

namespace fuzz {

void Broken(std::string_view promise) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
    std::abort();
}

void Expect(bool held, std::string_view promise) {
    if (!held) Broken(promise);
}

void CheckPicture(const ui::TBitmap& picture) {
    Expect(!picture.Empty(), "a picture read has pixels");
    // The product is taken in long long so a large width times height cannot overflow int.
    Expect(static_cast<long long>(picture.Width()) * picture.Height() <= ui::kMaxFilePixels,
           "a picture read is within the cap");
}

bool ReadsOrNamesTheFile(const std::wstring& name, const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const ui::Exception& e) {
        if (e.Message().find(name) == std::wstring::npos) {
            std::fprintf(stderr, "message: %s\n", ui::FromWide(ui::CodePage::Utf8, e.Message()).c_str());
            Broken("an error names the file");
        }
        return false;
    }
}

std::wstring ScratchFile(const uint8_t* data, size_t size, const std::wstring& extension) {
    // Built once per process: the process id keeps parallel fuzz processes apart, and each run
    // with one extension overwrites the same file.
    static const std::wstring base = std::filesystem::temp_directory_path().wstring() + L"/vantorel-fuzz-" +
                                     std::to_wstring(getpid()) + L".";
    const std::wstring path = base + extension;
    ui::WriteWholeFile(path, data, size);
    return path;
}

}  // namespace fuzz
