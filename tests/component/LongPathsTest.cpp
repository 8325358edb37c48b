// Recording into folders past the classic 260-character limit, under names from long window
// titles, and into folders typed with the dots and blanks Windows drops. Wine does not
// enforce the limits: the names the program hands to the platform are checked as well.
#include <windows.h>

#include "support/FileFaults.h"
#include "support/MainFormFixture.h"
#include "ui/Clipboard.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/IniFile.h"

using testsupport::FileFaults;
using testsupport::ShownMessages;

namespace {

ui::TBitmap Picture() {
    ui::TBitmap picture(16, 8);
    for (int i = 0; i < 16 * 8; ++i) picture.Pixels()[i] = 0x336699u + static_cast<uint32_t>(i);
    return picture;
}

// A folder under `base` whose path, with its final '\', is `length` characters long.
std::wstring FolderOfLength(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    while (folder.size() + 60 < length) folder += std::wstring(49, L'd') + L"\\";
    folder += std::wstring(length - folder.size() - 1, L'e') + L"\\";
    return folder;
}

bool Exists(const std::wstring& path) { return ui::FileAttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

// A path the classic calls cannot take must reach the platform in the extended form, and no
// name in it may pass the file system's limit.
void ExpectNamesThePlatformTakes(const FileFaults& calls) {
    for (const ui::FileCall& call : calls.Calls()) {
        for (const std::wstring& path : {call.path, call.target}) {
            if (path.size() >= MAX_PATH - 12) {
                EXPECT_EQ(path.rfind(L"\\\\?\\", 0), 0u) << testing::PrintToString(path);
            }
            size_t start = 0;
            for (size_t end; (end = path.find(L'\\', start)) != std::wstring::npos || start < path.size();) {
                if (end == std::wstring::npos) end = path.size();
                EXPECT_LE(end - start, 255u) << testing::PrintToString(path);
                start = end + 1;
            }
        }
    }
}

}  // namespace

class LongPaths : public MainFormFixture {};

TEST_F(LongPaths, RecordsIntoAFolderOfAnyDepth) {
    for (size_t length : {250u, 300u, 600u}) {
        SCOPED_TRACE(length);
        const std::wstring folder = FolderOfLength(dir / L"rec\\", length);
        ASSERT_EQ(folder.size(), length);
        ShownMessages().clear();
        TVantorelForm& f = Start();
        f.EditFolder.SetText(folder);
        f.CSpinEditNo.SetValue(0);
        f.CMFileStartClick();
        FileFaults calls;
        ui::Clipboard().SetBitmap(Picture());
        // The question whether to make the missing folder, and nothing after it.
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_TRUE(Exists(folder + L"Image_00000.BMP"));
        EXPECT_FALSE(Exists(ui::TemporaryNameFor(folder + L"Image_00000.BMP")));
        EXPECT_EQ(f.CSpinEditNo.Value(), 1);
        EXPECT_FALSE(calls.CallsOf(ui::FileOp::CreateFolder).empty());
        EXPECT_FALSE(calls.CallsOf(ui::FileOp::Move).empty());
        ExpectNamesThePlatformTakes(calls);
        // The settings keep the folder for the next run.
        Close();
        EXPECT_EQ(ui::TIniFile(IniPath()).ReadString(L"BITMAPSettings", L"BitmapDirectory", L""), folder);
    }
}

TEST_F(LongPaths, ALongWindowTitleIsCutToFitOneNameWithItsNumberAndTheUserIsTold) {
    for (size_t titleLength : {240u, 300u}) {
        SCOPED_TRACE(titleLength);
        TVantorelForm& f = Start();
        const std::wstring folder = dir / L"Cap\\";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        f.EditFolder.SetText(folder);
        f.CMOptionWindowName->SetChecked(true);
        f.ImageCurrent.Picture() = Picture();
        const std::wstring title(titleLength, L'T');
        FileFaults calls;
        ASSERT_TRUE(f.SaveBitmapFile(f.BuildRecordFileNames(title), f.ImageCurrent.Picture()));
        // The name, its number and ".BMP", with room left for the temporary's ending.
        const std::wstring name = title.substr(0, 255 - 5 - 4 - ui::kTemporaryNameRoom) + L"00000.BMP";
        EXPECT_TRUE(Exists(folder + name));
        EXPECT_TRUE(ShownMessages().empty());
        EXPECT_NE(f.StatusBar.PanelText(0).find(folder + name), std::wstring::npos);
        EXPECT_NE(f.StatusBar.PanelText(0).find(L"名前が長すぎるため短くしました"), std::wstring::npos);
        ExpectNamesThePlatformTakes(calls);
        ::DeleteFileW((folder + name).c_str());
        form.reset();
    }
}

TEST_F(LongPaths, FolderNamesLoseTheDotsAndBlanksTheyEndIn) {
    // Typed into the field.
    TVantorelForm& f = Start();
    f.EditFolder.SetText(dir / L"Shots.\\May \\");
    f.CMFileStartClick();
    ui::Clipboard().SetBitmap(Picture());
    EXPECT_EQ(f.EditFolder.Text(), dir / L"Shots\\May\\");
    EXPECT_TRUE(Exists(dir / L"Shots\\May\\Image_00000.BMP"));
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW((dir / L"Shots*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, L"Shots");
    EXPECT_FALSE(::FindNextFileW(find, &found)) << "a second folder: " << testing::PrintToString(found.cFileName);
    ::FindClose(find);
    Close();

    // Read from a settings file edited by hand.
    ui::TIniFile ini(IniPath());
    ini.WriteString(L"BITMAPSettings", L"BitmapDirectory", dir / L"Caps. \\Week.");
    ini.UpdateFile();
    EXPECT_EQ(Start().EditFolder.Text(), dir / L"Caps\\Week");
}
