// Every character survives the history and settings files on the system code page the
// suite runs under (CTest runs it under 932 and 1252); what the code page holds is stored
// exactly as earlier versions stored it.
#include <gtest/gtest.h>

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
