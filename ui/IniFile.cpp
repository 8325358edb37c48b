/*
 * Loads the whole file into the TIniText base when constructed, and records whether an existing
 * file could not be read. UpdateFile encodes the text through Bytes and replaces the file. Every
 * failure, including a refused write, comes out as one Exception naming the path.
 */
#include "ui/IniFile.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/Text.h"

namespace ui {

TIniFile::TIniFile(std::wstring path) : path_(std::move(path)) {
    DWORD attributes = FileAttributesOf(path_);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        // Only a missing file or folder counts as a new, empty profile; any other error, such as
        // denied access, marks it unreadable.
        unreadable_ = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return;
    }
    try {
        std::vector<uint8_t> bytes = ReadWholeFile(path_);
        // Replaces only the base part, that is the lines and their encoding, and keeps path_ and
        // unreadable_.
        static_cast<TIniText&>(*this) =
            TIniText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Exception&) {
        unreadable_ = true;
    }
}

void TIniFile::UpdateFile() {
    try {
        // The empty message is never shown: the handler below replaces it with the general one.
        if (unreadable_) throw Exception(L"");
        std::string bytes = Bytes();
        WriteFileReplacing(path_, bytes.data(), bytes.size());
    } catch (const FileError& e) {
        throw Exception(FormatMessageText(L"%s に書き込めません", path_) + FailureDetails(e));
    } catch (const Exception&) {
        throw Exception(FormatMessageText(L"%s に書き込めません", path_));
    }
}

}  // namespace ui
