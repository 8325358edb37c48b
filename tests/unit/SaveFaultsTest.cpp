// The settings and history files through the faults real machines give: the old file stays
// whole until the new one replaces it, the new text is never thrown away once written, and
// the message says what the system said.
#include <gtest/gtest.h>

#include <functional>

#include "settings/HistoryFile.h"
#include "support/FileFaults.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"
#include "ui/FileIO.h"
#include "ui/IniFile.h"

using testsupport::FileFaults;
using ui::FileOp;

namespace {

// One kind of saved file: the text it holds before the save, a save that raises ui::Exception on
// failure, and the exact bytes a save that succeeds leaves behind.
struct SavedFile {
    const char* name;
    const wchar_t* fileName;
    const char* oldText;
    // Writes the file with new content; throws on failure.
    std::function<void(const std::wstring& path)> save;
    const char* newText;
};

// Every entry is run against every fault. The settings text expected afterwards is the old text
// with BitmapFirstNo changed from 7 to 8, with its CRLF line ends kept.
const SavedFile kFiles[] = {
    {"settings", L"Vantorel.INI", "[BITMAPSettings]\r\nBitmapFirstNo=7\r\n",
     [](const std::wstring& path) {
         ui::TIniFile ini(path);
         ini.WriteInteger(L"BITMAPSettings", L"BitmapFirstNo", 8);
         ini.UpdateFile();
     },
     "[BITMAPSettings]\r\nBitmapFirstNo=8\r\n"},
    {"history", L"Vantorel.HIS", "old\r\n",
     [](const std::wstring& path) {
         history::Save(path, {L"new", L"old"});
     },
     "new\r\nold\r\n"},
};

// Replaced means no message, the new text at the path and no ".new" file. OldKept means the path
// keeps its old text and no ".new" file is made. NewKeptBeside means the old text stays at the
// path, the new text sits in path + ".new", and the message names that file.
enum class Outcome { Replaced, OldKept, NewKeptBeside };

struct Fault {
    const char* name;
    FileFaults::Fault fault;
    Outcome outcome;
};

// The two sharing-violation rows differ only in the third field: with 4 the save is expected to
// end in the replaced file, and without it the new text is expected to stay beside the old file.
const Fault kFaults[] = {
    {"disk full on create", {FileOp::Create, ERROR_DISK_FULL}, Outcome::OldKept},
    {"disk full while writing", {FileOp::Write, ERROR_DISK_FULL, 1}, Outcome::OldKept},
    {"disk full on flush", {FileOp::Flush, ERROR_DISK_FULL}, Outcome::OldKept},
    {"path too long", {FileOp::Create, ERROR_FILENAME_EXCED_RANGE}, Outcome::OldKept},
    {"sync client holds the file a while", {FileOp::Move, ERROR_SHARING_VIOLATION, 4}, Outcome::Replaced},
    {"the file stays held", {FileOp::Move, ERROR_SHARING_VIOLATION}, Outcome::NewKeptBeside},
    {"access denied", {FileOp::Move, ERROR_ACCESS_DENIED}, Outcome::NewKeptBeside},
};

}  // namespace

TEST(SaveFaults, TheOldFileStaysWholeAndTheNewTextIsNeverThrownAway) {
    for (const SavedFile& file : kFiles) {
        for (const Fault& c : kFaults) {
            SCOPED_TRACE(testing::Message() << file.name << ": " << c.name);
            // Each file and fault pair gets a fresh folder, so a ".new" file left by one case
            // cannot show up in the next.
            testsupport::TempFolder dir;
            const std::wstring path = dir / file.fileName, beside = path + L".new";
            testsupport::WriteFileBytes(path, file.oldText);
            FileFaults faults;
            // The fault is added only after the old text is written, so that setup write is not
            // failed by it.
            faults.Add(c.fault);
            std::wstring message;
            try {
                file.save(path);
            } catch (const ui::Exception& e) {
                message = e.Message();
            }
            // The fault is cleared before the checks, which read and test for files themselves.
            faults.Clear();
            switch (c.outcome) {
                case Outcome::Replaced:
                    EXPECT_EQ(message, L"");
                    EXPECT_EQ(testsupport::ReadFileBytes(path), file.newText);
                    EXPECT_FALSE(testsupport::FileExists(beside));
                    break;
                case Outcome::OldKept:
                case Outcome::NewKeptBeside:
                    // A failure message has to name the file and carry the system's own text for
                    // the error code that was injected.
                    EXPECT_NE(message.find(path), std::wstring::npos) << message;
                    EXPECT_NE(message.find(ui::SystemErrorText(c.fault.error)), std::wstring::npos) << message;
                    EXPECT_EQ(testsupport::ReadFileBytes(path), file.oldText);
                    EXPECT_EQ(testsupport::FileExists(beside), c.outcome == Outcome::NewKeptBeside);
                    if (c.outcome == Outcome::NewKeptBeside) {
                        EXPECT_EQ(testsupport::ReadFileBytes(beside), file.newText);
                        EXPECT_NE(message.find(beside), std::wstring::npos) << message;
                    }
                    break;
            }
        }
    }
}
