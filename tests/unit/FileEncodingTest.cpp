// Every character survives the history and settings files on the system code page the
// suite runs under (CTest runs it under 932 and 1252); what the code page holds is stored
// exactly as earlier versions stored it.
#include <gtest/gtest.h>

#include <optional>

#include "settings/HistoryFile.h"
#include "support/TestSupport.h"
#include "support/TextSamples.h"
#include "ui/IniFile.h"

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::TextSamples;
using Lines = std::vector<std::wstring>;

namespace {

const std::string kUtf8Mark = "\xEF\xBB\xBF", kUtf16Mark = "\xFF\xFE";

Lines Load(const std::wstring& path) {
    Lines entries;
    EXPECT_TRUE(history::Load(path, entries));
    return entries;
}

// A value as a file without a byte-order mark holds it (hand-edited, or written by an
// earlier version), and what it reads as under each code page; nothing: not a file of that
// system.
struct UnmarkedValue {
    const char* name;
    std::string bytes;
    std::optional<std::wstring> cp932, cp1252;
    std::optional<std::wstring> Expected() const { return ::GetACP() == 932 ? cp932 : cp1252; }
};

const std::vector<UnmarkedValue>& UnmarkedValues() {
    static const std::vector<UnmarkedValue> values = {
        // UTF-8, as Notepad saves by default.
        {"UTF-8 Japanese folder",
         "C:\\\xE7\x94\xBB\xE5\x83\x8F\\\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\x97\xE3\x83\x81\xE3\x83\xA3\\",
         L"C:\\画像\\キャプチャ\\", L"C:\\画像\\キャプチャ\\"},
        {"UTF-8 half-width katakana", "\xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84", L"ﾃｽﾄ", L"ﾃｽﾄ"},
        {"UTF-8 accents and an emoji", "caf\xC3\xA9 \xF0\x9F\x98\x80", L"café 😀", L"café 😀"},
        // Two-byte UTF-8 alone is ordinary Shift-JIS text too (half-width katakana): under
        // 932 it reads as that.
        {"UTF-8 accents only", "Caf\xC3\xA9 Zo\xC3\xAB", L"Cafﾃｩ Zoﾃｫ", L"Café Zoë"},
        // Shift-JIS, as earlier versions wrote it.
        {"Shift-JIS kanji", "\x89\xE6\x91\x9C", L"画像", L"‰æ‘œ"},
        {"Shift-JIS 表示, a second byte that is a backslash", "\x95\x5C\x8E\xA6", L"表示", std::nullopt},
        {"Shift-JIS one half-width katakana", "\xB1", L"ｱ", L"±"},
        {"Shift-JIS two half-width katakana whose bytes are UTF-8 too", "\xC3\xBD", L"ﾃｽ", L"ý"},
        {"Shift-JIS two half-width katakana in the bytes of overlong UTF-8", "\xC0\xB2", L"ﾀｲ", L"À²"},
        {"code page 1252", "na\xEFve caf\xE9 \xC6r\xF8", std::nullopt, L"naïve café Ærø"},
        {"ASCII", "C:\\Shots\\", L"C:\\Shots\\", L"C:\\Shots\\"},
    };
    return values;
}

// What the system's own profile functions read from the file.
std::wstring ProfileString(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    wchar_t value[1024] = {};
    ::GetPrivateProfileStringW(section, key, L"<missing>", value, 1024, path.c_str());
    return value;
}

}  // namespace

TEST(FileEncoding, EveryTextRoundTripsThroughTheHistoryFile) {
    ASSERT_TRUE(::GetACP() == 932 || ::GetACP() == 1252) << "code page " << ::GetACP();
    TempFolder dir;
    const std::wstring path = dir / L"Vantorel.HIS";
    for (const auto& sample : TextSamples()) {
        SCOPED_TRACE(sample.name);
        history::Save(path, {sample.text});
        std::string bytes = ReadFileBytes(path);
        if (auto ansi = sample.Ansi()) {
            EXPECT_EQ(bytes, *ansi + "\r\n");
        } else {
            EXPECT_EQ(bytes.substr(0, 3), kUtf8Mark);
        }
        EXPECT_EQ(Load(path), Lines{sample.text});
    }
}

TEST(FileEncoding, AHistoryOfTodaysFormatLoadsExactlyAndIsWrittenBackUnchanged) {
    TempFolder dir;
    const std::wstring path = dir / L"Vantorel.HIS";
    std::string today;
    Lines fitting, all;
    for (const auto& sample : TextSamples()) {
        all.push_back(sample.text);
        if (auto ansi = sample.Ansi()) {
            today += *ansi + "\r\n";
            fitting.push_back(sample.text);
        }
    }
    testsupport::WriteFileBytes(path, today);
    EXPECT_EQ(Load(path), fitting);
    history::Save(path, fitting);
    EXPECT_EQ(ReadFileBytes(path), today);

    // One text the code page lacks puts the whole file in Unicode.
    history::Save(path, all);
    EXPECT_EQ(ReadFileBytes(path).substr(0, 3), kUtf8Mark);
    EXPECT_EQ(Load(path), all);
}

TEST(FileEncoding, ASettingsFileWithoutAByteOrderMarkIsReadAsItsBytesSayAndKeepsItsForm) {
    TempFolder dir;
    const std::wstring path = dir / L"Vantorel.INI";
    for (const auto& value : UnmarkedValues()) {
        auto expected = value.Expected();
        if (!expected) continue;
        SCOPED_TRACE(value.name);
        const std::string before = "[BITMAPSettings]\r\nBitmapDirectory=" + value.bytes + "\r\n";
        testsupport::WriteFileBytes(path, before);
        ui::TIniFile ini(path);
        EXPECT_EQ(ini.ReadString(L"BITMAPSettings", L"BitmapDirectory", L""), *expected);
        ini.WriteInteger(L"BITMAPSettings", L"BitmapFirstNo", 7);
        ini.UpdateFile();
        EXPECT_EQ(ReadFileBytes(path), before + "BitmapFirstNo=7\r\n");
        EXPECT_EQ(ui::TIniFile(path).ReadString(L"BITMAPSettings", L"BitmapDirectory", L""), *expected);
    }
}

TEST(FileEncoding, AHistoryWithoutAByteOrderMarkIsReadAsItsBytesSayAndKeepsItsForm) {
    TempFolder dir;
    const std::wstring path = dir / L"Vantorel.HIS";
    for (const auto& value : UnmarkedValues()) {
        auto expected = value.Expected();
        if (!expected) continue;
        SCOPED_TRACE(value.name);
        const std::string before = value.bytes + "\r\nnext\r\n";
        testsupport::WriteFileBytes(path, before);
        Lines entries;
        ui::TextEncoding form;
        ASSERT_TRUE(history::Load(path, entries, &form));
        EXPECT_EQ(entries, (Lines{*expected, L"next"}));
        history::Save(path, entries, form);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST(FileEncoding, TextThatItsFilesFormWouldReadAsOtherTextTurnsTheFileIntoUnicode) {
    TempFolder dir;
    const std::string utf8Japanese = "\xE7\x94\xBB\xE5\x83\x8F";  // 画像, as Notepad saves it
    struct Case {
        const char* name;
        std::string value;  // in the file before
        std::wstring text;  // written over it
    } cases[] = {
        // Their ANSI bytes are UTF-8: in code page 1252 for "é", in 932 for U+0871.
        {"ANSI bytes that are UTF-8 under 1252", "old", L"Ã©"},
        {"ANSI bytes that are UTF-8 under 932", "old", L"爍ｱ"},
        // Without a character of three bytes the file would read as Shift-JIS under 932.
        {"a UTF-8 file left with two-byte characters", utf8Japanese, L"Café"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring his = dir / L"Vantorel.HIS", ini = dir / L"Vantorel.INI";
        testsupport::WriteFileBytes(his, c.value + "\r\n");
        Lines entries;
        ui::TextEncoding form;
        ASSERT_TRUE(history::Load(his, entries, &form));
        history::Save(his, {c.text}, form);
        EXPECT_EQ(Load(his), Lines{c.text});

        testsupport::WriteFileBytes(ini, "[S]\r\nName=" + c.value + "\r\n");
        {
            ui::TIniFile file(ini);
            file.WriteString(L"S", L"Name", c.text);
            file.UpdateFile();
        }
        EXPECT_EQ(ui::TIniFile(ini).ReadString(L"S", L"Name", L""), c.text);
    }
}

TEST(FileEncoding, ATextWhoseAnsiBytesLookLikeAByteOrderMarkIsWrittenInUnicode) {
    TempFolder dir;
    const std::wstring path = dir / L"Vantorel.HIS";
    // In code page 1252 these begin with the bytes of the UTF-8, UTF-16LE and UTF-16BE marks.
    for (const wchar_t* text : {L"ï»¿first", L"ÿþsecond", L"þÿthird"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        history::Save(path, {text, L"next"});
        EXPECT_EQ(Load(path), (Lines{text, L"next"}));
    }
}

TEST(FileEncoding, FolderAndStemRoundTripThroughTheSettingsFile) {
    for (const auto& sample : TextSamples()) {
        SCOPED_TRACE(sample.name);
        TempFolder dir;
        const std::wstring path = dir / L"Vantorel.INI";
        const std::wstring folder = dir.Path() + L"rec-" + sample.text + L"\\";
        {
            ui::TIniFile ini(path);
            ini.WriteString(L"BITMAPSettings", L"BitmapDirectory", folder);
            ini.WriteString(L"BITMAPSettings", L"BitmapFileName", sample.text);
            ini.UpdateFile();
        }
        std::string bytes = ReadFileBytes(path);
        if (auto ansi = sample.Ansi()) {
            // A value of blanks only is quoted, or reading it would trim it away.
            bool blank = !ansi->empty() && ansi->find_first_not_of(' ') == std::string::npos;
            std::string stem = blank ? "\"" + *ansi + "\"" : *ansi;
            EXPECT_EQ(bytes, "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(dir.Path()) + "rec-" + *ansi +
                                 "\\\r\nBitmapFileName=" + stem + "\r\n");
        } else {
            EXPECT_EQ(bytes.substr(0, 2), kUtf16Mark);
        }
        // Our reader and the system's read the same, and another program may add its keys.
        ::WritePrivateProfileStringW(L"Other", L"Key", L"kept", path.c_str());
        for (int reader = 0; reader < 2; ++reader) {
            auto read = [&](const wchar_t* section, const wchar_t* key) {
                return reader == 0 ? ui::TIniFile(path).ReadString(section, key, L"<missing>")
                                   : ProfileString(path, section, key);
            };
            EXPECT_EQ(read(L"BITMAPSettings", L"BitmapDirectory"), folder) << reader;
            EXPECT_EQ(read(L"BITMAPSettings", L"BitmapFileName"), sample.text) << reader;
            EXPECT_EQ(read(L"Other", L"Key"), L"kept") << reader;
        }
    }
}
