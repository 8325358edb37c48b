// The settings file as text: what other programs keep in it survives our writes, and a
// write never leaves it torn.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "ui/Exception.h"
#include "ui/Handles.h"
#include "ui/FileSystem.h"
#include "ui/IniFile.h"
#include "ui/Text.h"

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {
// Text as another program might write it: a comment line, foreign sections, a section name in
// lower case, blanks around a key and its value, a quoted value, and blank lines between sections.
const std::string kOthers =
    "; written by another tool\r\n"
    "[Other]\r\n"
    "Keep=me\r\n"
    "\r\n"
    "[bitmapsettings]\r\n"
    "  BitmapFirstNo = 7 \r\n"
    "Quoted=\"two words\"\r\n"
    "\r\n"
    "[Last]\r\n"
    "x=1\r\n";
}  // namespace

// Section and key names match without regard to case, the blanks around key and value are trimmed,
// and the enclosing quotes are dropped. A missing section or key gives the default, and a comment
// line is never read as a key.
TEST(IniFile, ReadsIgnoreCaseTrimAndDropEnclosingQuotes) {
    TempFolder dir;
    WriteFileBytes(dir / L"a.ini", kOthers);
    ui::TIniFile ini(dir / L"a.ini");
    EXPECT_EQ(ini.ReadInteger(L"BITMAPSettings", L"bitmapfirstno", -1), 7);
    EXPECT_EQ(ini.ReadString(L"BITMAPSettings", L"Quoted", L""), L"two words");
    EXPECT_EQ(ini.ReadString(L"Other", L"Missing", L"default"), L"default");
    EXPECT_EQ(ini.ReadString(L"Nowhere", L"Keep", L"default"), L"default");
    EXPECT_EQ(ini.ReadString(L"Other", L"; written by another tool", L"no comment"), L"no comment");
}

TEST(IniFile, WritesChangeOnlyTheirOwnLinesAndKeepEverythingElse) {
    TempFolder dir;
    WriteFileBytes(dir / L"a.ini", kOthers);
    ui::TIniFile ini(dir / L"a.ini");
    // The replaced line loses its old spacing ("  BitmapFirstNo = 7 " becomes "BitmapFirstNo=8").
    // The section header keeps its own case and position.
    ini.WriteInteger(L"BITMAPSettings", L"BitmapFirstNo", 8);        // replaced where it stands
    // A new key goes after the section's last entry, so the blank line that separates sections
    // stays after it.
    ini.WriteString(L"BITMAPSettings", L"BitmapFileName", L"Shot");  // added before the blank line
    ini.WriteString(L"TEXTSettings", L"TextSave", L"1");             // a new section at the end
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(dir / L"a.ini"),
              "; written by another tool\r\n"
              "[Other]\r\n"
              "Keep=me\r\n"
              "\r\n"
              "[bitmapsettings]\r\n"
              "BitmapFirstNo=8\r\n"
              "Quoted=\"two words\"\r\n"
              "BitmapFileName=Shot\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1\r\n"
              "[TEXTSettings]\r\n"
              "TextSave=1\r\n");
    // A successful write leaves no ".new" file behind; that file is where the new text is written
    // before it takes the old file's place.
    EXPECT_FALSE(testsupport::FileExists(dir / L"a.ini.new"));
}

TEST(IniFile, JapaneseValuesRoundTripInTheirFilesEncoding) {
    // Elsewhere Japanese turns an ANSI file into Unicode (FileEncoding tests that).
    if (::GetACP() != 932) GTEST_SKIP() << "the system code page is not 932";
    TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Shift-JIS", ui::ToAnsi(L"[S]\r\nName=画像\r\n")},
        {"UTF-16", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir / L"a.ini", c.bytes);
        ui::TIniFile ini(dir / L"a.ini");
        ini.WriteString(L"S", L"Name", L"ｷｬﾌﾟﾁｬ_画像");
        ini.UpdateFile();
        std::string bytes = ReadFileBytes(dir / L"a.ini");
        // After the write, the file starts with the UTF-16 byte-order mark exactly when it started
        // with one before. So a Shift-JIS file stays ANSI and a UTF-16 file stays UTF-16.
        EXPECT_EQ(bytes.substr(0, 2) == "\xFF\xFE", c.bytes.substr(0, 2) == "\xFF\xFE");
        // Half-width katakana and kanji both have to read back unchanged from either encoding.
        EXPECT_EQ(ui::TIniFile(dir / L"a.ini").ReadString(L"S", L"Name", L""), L"ｷｬﾌﾟﾁｬ_画像");
    }
}

// Each case rewrites the original text first, so both cases start from the same file.
TEST(IniFile, AWriteThatCannotFinishLeavesTheOldFileAsItWas) {
    TempFolder dir;
    const std::wstring path = dir / L"a.ini";
    struct Case {
        const char* name;
        bool lockWhileOpening;  // exists but cannot be read: never replaced unseen
        bool blockTheNewFile;   // the text written beside it cannot be created
    } cases[] = {{"unreadable", true, false}, {"nowhere to write", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, kOthers);
        std::optional<ui::TIniFile> ini;
        {
            ui::UniqueFile lock;
            // Opening with share mode 0 keeps the constructor from reading the file. The lock
            // closes at the brace, before UpdateFile, so the later refusal comes from the failed
            // read and not from a lock that is still held.
            if (c.lockWhileOpening)
                lock.reset(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ini.emplace(path);
        }
        if (c.blockTheNewFile) {
            // A folder with the temporary file's name keeps that file from being created.
            ASSERT_TRUE(::CreateDirectoryW((path + L".new").c_str(), nullptr));
        }
        ini->WriteInteger(L"BITMAPSettings", L"BitmapFirstNo", 9);
        try {
            ini->UpdateFile();
            ADD_FAILURE() << "no error";
        } catch (const ui::Exception& e) {
            // The system's reason, where there is one to tell.
            const std::wstring reason =
                c.blockTheNewFile ? L"\n理由 : " + ui::SystemErrorText(ERROR_ACCESS_DENIED) : L"";
            // The message names the path. Only the blocked case adds a reason line, carrying the
            // system's text for access denied.
            EXPECT_EQ(e.Message(), path + L" に書き込めません" + reason);
        }
        // In both cases the original bytes survive untouched.
        EXPECT_EQ(ReadFileBytes(path), kOthers);
        ::RemoveDirectoryW((path + L".new").c_str());
    }
}
