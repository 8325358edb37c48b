// Recording at the level of the main window: bitmaps arriving on the clipboard become
// numbered files, and the number follows what was written.
#include <windows.h>

#include "support/MainFormFixture.h"
#include "support/ResourceCounts.h"
#include "ui/Clipboard.h"
#include "ui/FileIO.h"
#include "ui/IniFile.h"
#include "unit/BmpFileParser.h"

using testsupport::FileExists;
using testsupport::ShownMessages;

namespace {

// A picture whose colour tells the images apart.
ui::TBitmap Picture(uint32_t colour) {
    // Every pixel has the same colour, so any pixel read back from a file tells which picture was
    // written there.
    ui::TBitmap picture(24, 16);
    for (int i = 0; i < 24 * 16; ++i) picture.Pixels()[i] = colour;
    return picture;
}

// Splits 0xRRGGBB into channels: 0x102030 gives {0x10, 0x20, 0x30}.
testbmp::Rgb Rgb(uint32_t colour) {
    return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
            static_cast<int>(colour & 0xFF)};
}

testbmp::Rgb ColourOfFile(const std::wstring& path) {
    // Reads one pixel, at column 3 and row 5; since each picture is a single colour, that pixel
    // stands for the whole image.
    return testbmp::ParseBmp(testsupport::ReadFileBytes(path)).At(3, 5);
}

// Index of the BMP precision entry that StartRecording's comment calls 24 bits.
constexpr int k24Bit = 6;

}  // namespace

class Recording : public MainFormFixture {
protected:
    // Recording switched on into an existing folder, BMP 24 bits, starting at number 7.
    TVantorelForm& StartRecording(int step = 1) {
        TVantorelForm& f = Start();
        ::CreateDirectoryW(Folder().c_str(), nullptr);
        // The folder is created just above, so building names shows no creation question, and
        // tests expecting no message see none.
        f.EditFolder.SetText(Folder());
        f.ComboBoxBits.SetItemIndex(k24Bit);
        f.CSpinEditNo.SetValue(7);
        f.CSpinEditStep.SetValue(step);
        // Recording is switched on only after the folder, precision, number and step are set.
        f.CMFileStartClick();
        return f;
    }
    std::wstring Folder() const { return dir / L"Cap\\"; }
    // Expected file: the stem, the number zero-padded to five digits and ".BMP"; 7 gives
    // Image_00007.BMP under Folder().
    std::wstring File(int number) const {
        wchar_t name[32];
        ::swprintf(name, 32, L"Image_%05d.BMP", number);
        return Folder() + name;
    }
    // Reads the stored next number; -1 means the key is absent.
    int StoredNumber() const { return ui::TIniFile(IniPath()).ReadInteger(L"BITMAPSettings", L"BitmapFirstNo", -1); }
};

// Each row gives the step, the second file's number and the spin value after two images. Step 3
// writes 7 and then 10 and leaves 13; step 0 writes both images to 7.
TEST_F(Recording, EachBitmapBecomesTheNextFileAndTheNumberAdvancesByTheStep) {
    struct Case {
        int step;
        int secondFile;
        int numberAfter;
    } cases[] = {{1, 8, 9}, {3, 10, 13}, {0, 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        TVantorelForm& f = StartRecording(c.step);
        ui::Clipboard().SetBitmap(Picture(0x102030));
        ASSERT_TRUE(FileExists(File(7)));
        ui::Clipboard().SetBitmap(Picture(0xA0B0C0));
        ASSERT_TRUE(FileExists(File(c.secondFile)));
        EXPECT_EQ(f.CSpinEditNo.Value(), c.numberAfter);
        // Step 0 writes the second image over the first.
        EXPECT_EQ(ColourOfFile(File(7)), Rgb(c.step == 0 ? 0xA0B0C0 : 0x102030));
        EXPECT_EQ(ColourOfFile(File(c.secondFile)), Rgb(0xA0B0C0));
        EXPECT_TRUE(ShownMessages().empty());
        // Closing and deleting both files lets the next case's StartRecording begin with a new
        // form and an empty folder.
        Close();
        ::DeleteFileW(File(7).c_str());
        ::DeleteFileW(File(c.secondFile).c_str());
    }
}

// With step 2, the settings hold 9 right after the first file and 11 after the second, matching
// the spin.
TEST_F(Recording, TheNextNumberIsInTheSettingsFileAsSoonAsAFileIsWritten) {
    TVantorelForm& f = StartRecording(2);
    ui::Clipboard().SetBitmap(Picture(0x112233));
    ASSERT_TRUE(FileExists(File(7)));
    EXPECT_EQ(StoredNumber(), 9);
    ui::Clipboard().SetBitmap(Picture(0x445566));
    EXPECT_EQ(StoredNumber(), 11);
    EXPECT_EQ(f.CSpinEditNo.Value(), 11);
}

// A directory at the temporary name blocks the write. The next number, 8, is already stored while
// the error is shown; afterwards the spin and the settings return to 7. Once the directory is
// removed, the next image is written as 7 and the spin moves to 8, with recording still on.
TEST_F(Recording, AFailedSaveGivesTheReservedNumberBackForTheNextImage) {
    TVantorelForm& f = StartRecording();
    // A folder where the file is written first: nothing of the picture can be written.
    ASSERT_TRUE(::CreateDirectoryW(ui::TemporaryNameFor(File(7)).c_str(), nullptr));
    // The next number was in the settings before the file was tried.
    int storedWhileReporting = -1;
    // Runs while the error message is open and captures the stored number at that moment.
    testsupport::WhileMessageBoxIsOpen([&](const auto&) { storedWhileReporting = StoredNumber(); });
    ui::Clipboard().SetBitmap(Picture(0x010203));
    EXPECT_EQ(storedWhileReporting, 8);
    EXPECT_EQ(f.CSpinEditNo.Value(), 7);
    EXPECT_EQ(StoredNumber(), 7);
    ASSERT_EQ(ShownMessages().size(), 1u);
    // The error text names the target file.
    EXPECT_NE(ShownMessages()[0].text.find(File(7)), std::wstring::npos);

    ASSERT_TRUE(::RemoveDirectoryW(ui::TemporaryNameFor(File(7)).c_str()));
    ui::Clipboard().SetBitmap(Picture(0x040506));
    EXPECT_EQ(ColourOfFile(File(7)), Rgb(0x040506));
    EXPECT_EQ(f.CSpinEditNo.Value(), 8);
    EXPECT_TRUE(f.FRecording);
}

// With the viewer tab in front, the picture only updates ImageCurrent: no file is written and the
// number stays at 7.
TEST_F(Recording, ABitmapCopiedWhileTheViewerIsInFrontIsShownButNotRecorded) {
    TVantorelForm& f = StartRecording();
    f.PageControlVantorel.SetActivePage(&f.TabSheetViewer);
    ui::Clipboard().SetBitmap(Picture(0x0000FF));
    EXPECT_EQ(f.ImageCurrent.Picture().Pixel(0, 0), 0x0000FFu);
    EXPECT_FALSE(FileExists(File(7)));
    EXPECT_EQ(f.CSpinEditNo.Value(), 7);
}

// Start is clicked a second time to stop. A double click then saves the shown image under the
// current number and advances it.
TEST_F(Recording, WithRecordingOffABitmapIsOnlyShownAndADoubleClickSavesIt) {
    TVantorelForm& f = StartRecording();
    f.CMFileStartClick();
    ASSERT_FALSE(f.FRecording);
    ui::Clipboard().SetBitmap(Picture(0x00FF00));
    EXPECT_EQ(f.ImageCurrent.Picture().Pixel(0, 0), 0x00FF00u);
    EXPECT_FALSE(FileExists(File(7)));

    f.ImageCurrentDblClick();
    EXPECT_EQ(ColourOfFile(File(7)), Rgb(0x00FF00));
    EXPECT_EQ(f.CSpinEditNo.Value(), 8);
}

// A second picture arrives while the folder question is open. A third arrives only if a failure
// message opens, so after IDOK there are files 7 and 8 and one message. After IDCANCEL there are
// no files and four messages: the question, then a failure for each of the three pictures. The
// spin ends at 7 plus the number of files written, and the settings match it.
TEST_F(Recording, BitmapsArrivingWhileAQuestionIsOpenAreEachRecordedOnceInOrder) {
    struct Case {
        const wchar_t* folder;  // missing when the first image arrives
        int answer;
        std::vector<int> files;  // numbers written, first image first
        size_t messages;         // the folder question once, then a failure per image declined
    } cases[] = {
        {L"Created\\", IDOK, {7, 8}, 1},
        {L"Declined\\", IDCANCEL, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        ShownMessages().clear();
        TVantorelForm& f = StartRecording();
        f.EditFolder.SetText(Folder() + c.folder);
        testsupport::AnswerMessageBoxesWith(c.answer);
        // The second copy comes while the folder question is open, the third while the
        // first failure message is.
        int arrived = 1;
        testsupport::WhileMessageBoxIsOpen([&](const auto&) {
            if (arrived == 3) return;
            ++arrived;
            ui::Clipboard().SetBitmap(Picture(arrived == 2 ? 0x222222 : 0x333333));
        });
        ui::Clipboard().SetBitmap(Picture(0x111111));
        // Removes the hook, so later message boxes copy no more pictures.
        testsupport::WhileMessageBoxIsOpen(nullptr);

        EXPECT_EQ(ShownMessages().size(), c.messages);
        EXPECT_EQ(ShownMessages()[0].caption, L"ﾌｫﾙﾀﾞ作成の確認");
        // The viewer shows the last picture that arrived: the third if a failure message opened,
        // otherwise the second.
        EXPECT_EQ(f.ImageCurrent.Picture().Pixel(0, 0), arrived == 3 ? 0x333333u : 0x222222u);
        const uint32_t colours[] = {0x111111, 0x222222, 0x333333};
        for (size_t i = 0; i < c.files.size(); ++i) {
            // The name is built from "Image_0000" plus one digit, which fits the numbers 7 and 8
            // used here.
            EXPECT_EQ(ColourOfFile(Folder() + c.folder + L"Image_0000" + std::to_wstring(c.files[i]) + L".BMP"),
                      Rgb(colours[i]));
        }
        EXPECT_EQ(f.CSpinEditNo.Value(), 7 + static_cast<int>(c.files.size()));
        EXPECT_EQ(StoredNumber(), f.CSpinEditNo.Value());
        Close();
    }
}

// The limit is two pictures of 24 × 16 × 4 = 1536 bytes, 3072 in all. While the first picture's
// question is open, four more are copied: two are queued and two are dropped, and the status bar
// reports the two. Files 7 to 9 hold the first three colours, 10 is absent and the spin reads 10.
TEST_F(Recording, PicturesWaitingForAnOpenQuestionAreBoundedAndTheOnesLeftOutCounted) {
    TVantorelForm& f = StartRecording();
    f.EditFolder.SetText(Folder() + L"Asked\\");
    f.FMaxWaitingBytes = 2 * 24 * 16 * 4;  // two of the test's pictures
    testsupport::AnswerMessageBoxesWith(IDOK);
    const uint32_t colours[] = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    size_t copied = 1;
    std::wstring statusWhileAsked;
    testsupport::WhileMessageBoxIsOpen([&](const auto&) {
        while (copied < std::size(colours)) ui::Clipboard().SetBitmap(Picture(colours[copied++]));
        statusWhileAsked = f.StatusBar.PanelText(0);
    });
    ui::Clipboard().SetBitmap(Picture(colours[0]));
    testsupport::WhileMessageBoxIsOpen(nullptr);

    // The first waited for its question; two more fit beside it, the last two did not.
    EXPECT_EQ(statusWhileAsked, L"記録を待つ画像が 0 MB を超えたため、2 枚を記録しませんでした");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ColourOfFile(Folder() + L"Asked\\Image_0000" + std::to_wstring(7 + i) + L".BMP"), Rgb(colours[i]));
    }
    EXPECT_FALSE(FileExists(Folder() + L"Asked\\Image_00010.BMP"));
    EXPECT_EQ(f.CSpinEditNo.Value(), 10);
    // Once the question is answered, pictures are recorded again.
    ui::Clipboard().SetBitmap(Picture(0x666666));
    EXPECT_EQ(ColourOfFile(Folder() + L"Asked\\Image_00010.BMP"), Rgb(0x666666));
}

// For each type, three warm-up images are written first, so that one-time objects are already
// counted in the first resource count. Twenty more images must then advance the number by 20 and
// leave the GDI and USER object counts unchanged.
TEST_F(Recording, RecordingInEveryTypeKeepsNoGdiOrUserObject) {
    TVantorelForm& f = StartRecording();
    for (int type : {TVantorelForm::kSaveTypeBmp, TVantorelForm::kSaveTypeJpeg, TVantorelForm::kSaveTypePng}) {
        SCOPED_TRACE(type);
        f.ComboBoxType.SetItemIndex(type);
        f.ComboBoxTypeChange();
        // The first files fill what is made once (fonts, the encoders' tables).
        for (uint32_t i = 0; i < 3; ++i) ui::Clipboard().SetBitmap(Picture(0x010101 * (i + 1)));
        const auto before = testsupport::CountResources();
        const int first = f.CSpinEditNo.Value();
        for (uint32_t i = 0; i < 20; ++i) ui::Clipboard().SetBitmap(Picture(0x030201 * (i + 5)));
        const auto after = testsupport::CountResources();
        EXPECT_EQ(f.CSpinEditNo.Value(), first + 20);
        EXPECT_EQ(after.gdiObjects, before.gdiObjects);
        EXPECT_EQ(after.userObjects, before.userObjects);
    }
}

// The image at 99998 is written and the spin becomes 99999. The next image is not written:
// recording stops, one message names 99999 and the settings keep 99999. A double click adds a
// second message and still writes no file.
TEST_F(Recording, TheLastNumberOfTheRangeStopsRecordingInsteadOfOverwriting) {
    TVantorelForm& f = StartRecording();
    f.CSpinEditNo.SetValue(99998);
    ui::Clipboard().SetBitmap(Picture(0x123456));
    EXPECT_EQ(ColourOfFile(Folder() + L"Image_99998.BMP"), Rgb(0x123456));
    EXPECT_EQ(f.CSpinEditNo.Value(), 99999);
    EXPECT_TRUE(ShownMessages().empty());

    // 99999 has no free number after it: nothing is written and the user is told.
    ui::Clipboard().SetBitmap(Picture(0x654321));
    EXPECT_FALSE(FileExists(Folder() + L"Image_99999.BMP"));
    EXPECT_FALSE(f.FRecording);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"99999"), std::wstring::npos);
    EXPECT_EQ(StoredNumber(), 99999);

    // Saving the shown image on demand says the same.
    f.ImageCurrentDblClick();
    EXPECT_FALSE(FileExists(Folder() + L"Image_99999.BMP"));
    EXPECT_EQ(ShownMessages().size(), 2u);
}

TEST_F(Recording, APartImageThatAKilledRunLeftIsDeletedAtTheNextStart) {
    ::CreateDirectoryW(Folder().c_str(), nullptr);
    {
        ui::TIniFile ini(IniPath());
        ini.WriteString(L"BITMAPSettings", L"BitmapDirectory", Folder());
        // Written to disk before Start reads the folder setting; the scope ends the ini object
        // before the form starts.
        ini.UpdateFile();
    }
    // A leftover under the temporary name for number 3, plus a finished file for number 2: Start
    // removes the first and keeps the second.
    const std::wstring part = ui::TemporaryNameFor(File(3));
    testsupport::WriteFileBytes(part, "BM half an image");
    ::SetFileAttributesW(part.c_str(), FILE_ATTRIBUTE_HIDDEN);
    testsupport::WriteFileBytes(File(2), "a finished one");
    Start();
    EXPECT_FALSE(FileExists(part));
    EXPECT_TRUE(FileExists(File(2)));
}
