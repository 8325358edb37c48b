// The main window's image writers: files per precision, the fallback to the second name,
// the failure messages, the status line.
#include <algorithm>
#include <regex>

#include "imagefile/Jpeg.h"
#include "support/MainFormFixture.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "unit/BmpFileParser.h"

using testsupport::FilesIn;

namespace {

// The values double as item indices of ComboBoxType: StartWith hands them straight to
// SetItemIndex, and Save switches on them to pick the writer, so Jpeg = 1 selects the second
// entry.
enum Type { Bmp = 0, Jpeg = 1, Png = 2 };

// Builds a 33 by 21 picture whose red channel is x*7, green is y*12 and blue is (x*y)%256, so
// every channel stays below 256; pixel (0,0) is black and pixel (32,20) is 224, 240, 128.
ui::TBitmap SmallPicture() {
    ui::TBitmap picture(33, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 33; ++x)
            picture.Pixels()[y * 33 + x] = static_cast<uint32_t>((x * 7) << 16 | (y * 12) << 8 | (x * y) % 256);
    return picture;
}

// Every successful save's status text starts with this prefix and the written path, followed by
// "<保存時刻 : ", the time and ">".
const std::wstring kSavedPrefix = L"最新保存ﾌｧｲﾙ : ";

}  // namespace

class ImageFileWriting : public MainFormFixture {
protected:
    // The type's change handler runs before the precision index is set, so the index applies to
    // the list as it stands after the type change; the picture is replaced last with the fixed
    // pattern.
    TVantorelForm& StartWith(Type type, int precision) {
        TVantorelForm& f = Start();
        f.ComboBoxType.SetItemIndex(type);
        f.ComboBoxTypeChange();
        f.ComboBoxBits.SetItemIndex(precision);
        f.ImageCurrent.Picture() = SmallPicture();
        return f;
    }
    // Always writes the form's current picture; any value outside the three enumerators yields
    // false without calling a writer.
    bool Save(Type type, const recording::TRecordNames& names) {
        const ui::TBitmap& picture = form->ImageCurrent.Picture();
        switch (type) {
            case Bmp:
                return form->SaveBitmapFile(names, picture);
            case Jpeg:
                return form->SaveJpegFile(names, picture);
            case Png:
                return form->SavePngFile(names, picture);
        }
        return false;
    }
    // The second name defaults to empty, which the failure messages treat as a single-name save.
    bool Save(Type type, const std::wstring& first, const std::wstring& second = L"") {
        return Save(type, {first, second});
    }
    std::wstring Status() const { return form->StatusBar.PanelText(0); }
};

// index is the ComboBoxBits entry; bitCount, compression and masks are what the parsed BMP header
// must then show, masks being the number of colour masks after the header.
struct BmpPrecision {
    int index;
    int bitCount;
    uint32_t compression;
    size_t masks;
};

class BmpPrecisions : public ImageFileWriting, public testing::WithParamInterface<BmpPrecision> {};

// A colour precision writes exactly one file under the first name, shows no message, and puts that
// path in the status line.
TEST_P(BmpPrecisions, WritesTheDepthUnderTheFirstNameAndReportsIt) {
    const BmpPrecision& c = GetParam();
    TVantorelForm& f = StartWith(Bmp, c.index);
    ASSERT_TRUE(f.SaveBitmapFile({dir / L"Image_00007"}, f.ImageCurrent.Picture()));
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::wstring>{L"Image_00007.BMP"}))
        << "nothing else, not even the JPEG data of the grayscale path";
    testbmp::BmpFile file = testbmp::ParseBmp(testsupport::ReadFileBytes(dir / L"Image_00007.BMP"));
    EXPECT_EQ(file.bitCount, c.bitCount);
    EXPECT_EQ(file.compression, c.compression);
    EXPECT_EQ(file.masks.size(), c.masks);
    EXPECT_EQ(file.width, 33);
    EXPECT_EQ(file.height, 21);
    EXPECT_TRUE(testsupport::ShownMessages().empty());
    // rfind with a start position of 0 only matches at the beginning, so the comparison with 0 is
    // a starts-with check.
    EXPECT_EQ(Status().rfind(kSavedPrefix + dir / L"Image_00007.BMP<保存時刻 : ", 0), 0u) << Status().c_str();
}

// Entries 4 and 5 both give 16 bits: 4 as BI_RGB with no masks, 5 as BI_BITFIELDS with three
// masks; entry 0 is the grayscale case tested separately.
INSTANTIATE_TEST_SUITE_P(Entries, BmpPrecisions,
                         testing::Values(BmpPrecision{1, 1, BI_RGB, 0}, BmpPrecision{2, 4, BI_RGB, 0},
                                         BmpPrecision{3, 8, BI_RGB, 0}, BmpPrecision{4, 16, BI_RGB, 0},
                                         BmpPrecision{5, 16, BI_BITFIELDS, 3}, BmpPrecision{6, 24, BI_RGB, 0},
                                         BmpPrecision{7, 32, BI_RGB, 0}));

// Entry 0 writes an 8-bit BMP whose palette holds between 1 and 236 entries, all with equal red,
// green and blue.
TEST_F(ImageFileWriting, GrayscaleBmpHasOnlyGrayLevelsAndLeavesNoOtherFile) {
    TVantorelForm& f = StartWith(Bmp, 0);
    ASSERT_TRUE(f.SaveBitmapFile({dir / L"Image_00001"}, f.ImageCurrent.Picture()));
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::wstring>{L"Image_00001.BMP"}));
    testbmp::BmpFile file = testbmp::ParseBmp(testsupport::ReadFileBytes(dir / L"Image_00001.BMP"));
    EXPECT_EQ(file.bitCount, 8);
    ASSERT_FALSE(file.table.empty());
    EXPECT_LE(file.table.size(), 236u);
    for (const testbmp::Rgb& c : file.table) ASSERT_TRUE(c.r == c.g && c.g == c.b);
    // Dark at the top left, lighter to the right: the picture's luminance, not a blank.
    EXPECT_LT(file.At(0, 0).r, 20);
    // The bottom-right pixel is 224, 240, 128, far brighter than the black top-left one.
    EXPECT_GT(file.At(32, 20).r, 100);
}

TEST_F(ImageFileWriting, NothingSelectedCountsAsTheListsFirstEntry) {
    // An index of -1 leaves nothing selected, and the result must match entry 0: an 8-bit gray
    // BMP, then a one-component JPEG after switching type.
    TVantorelForm& f = StartWith(Bmp, -1);
    ASSERT_TRUE(f.SaveBitmapFile({dir / L"b"}, f.ImageCurrent.Picture()));
    testbmp::BmpFile gray = testbmp::ParseBmp(testsupport::ReadFileBytes(dir / L"b.BMP"));
    EXPECT_EQ(gray.bitCount, 8);
    EXPECT_LE(gray.table.size(), 236u);
    f.ComboBoxType.SetItemIndex(Jpeg);
    f.ComboBoxTypeChange();
    f.ComboBoxBits.SetItemIndex(-1);
    ASSERT_TRUE(f.SaveJpegFile({dir / L"j"}, f.ImageCurrent.Picture()));
    auto bytes = testsupport::ReadFileBytes(dir / L"j.JPG");
    // The JPEG is read back from memory to count its components rather than decoded.
    EXPECT_EQ(imagefile::TJpegImage(std::vector<uint8_t>(bytes.begin(), bytes.end())).ReadInfo().components, 1);
}

// Entry 0 gives one gray component, entries 1 and 2 give three, and entries 1 and 2 must produce
// byte-identical files.
TEST_F(ImageFileWriting, JpegEntriesGiveOneGrayOrThreeColourComponentsAndEightBitEqualsTwentyFour) {
    TVantorelForm& f = StartWith(Jpeg, 0);
    const int expected[] = {1, 3, 3};
    for (int index = 0; index < 3; ++index) {
        f.ComboBoxBits.SetItemIndex(index);
        std::wstring name = dir / (L"J" + std::to_wstring(index));
        ASSERT_TRUE(f.SaveJpegFile({name}, f.ImageCurrent.Picture()));
        imagefile::TJpegImage jpeg = imagefile::TJpegImage::LoadFromFile(name + L".JPG");
        EXPECT_EQ(jpeg.ReadInfo().components, expected[index]);
        EXPECT_EQ(jpeg.Decode().Width(), 33);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"J1.JPG"), testsupport::ReadFileBytes(dir / L"J2.JPG"));
}

TEST_F(ImageFileWriting, StatusLineNamesTheFileAndTheTimeAndBecomesTheHint) {
    TVantorelForm& f = StartWith(Jpeg, 2);
    // The local time is taken on both sides of the save so the stamped time can be bracketed.
    SYSTEMTIME before{}, after{};
    ::GetLocalTime(&before);
    ASSERT_TRUE(f.SaveJpegFile({dir / L"Image_00007"}, f.ImageCurrent.Picture()));
    ::GetLocalTime(&after);
    std::wsmatch m;
    std::wstring status = Status();
    // Groups 2 to 7 capture year, month, day, hour, minute and second in fixed widths, such as 2
    // digits for the minute.
    ASSERT_TRUE(std::regex_match(status, m,
                                 std::wregex(L"最新保存ﾌｧｲﾙ : (.*)<保存時刻 : (\\d{4})/(\\d{2})/(\\d{2}) "
                                             L"(\\d{2}):(\\d{2}):(\\d{2})>")));
    EXPECT_EQ(m[1].str(), dir / L"Image_00007.JPG");
    // Converts a clock time to seconds since midnight, for example 13:05:09 to 13*3600 + 5*60 + 9
    // = 47109.
    auto seconds = [](int h, int mi, int s) { return h * 3600 + mi * 60 + s; };
    int saved = seconds(std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]));
    EXPECT_EQ(std::stoi(m[2]), before.wYear);
    EXPECT_GE(saved, seconds(before.wHour, before.wMinute, before.wSecond));
    EXPECT_LE(saved, seconds(after.wHour, after.wMinute, after.wSecond));
    // The status bar's hint must carry the same text as its first panel.
    EXPECT_EQ(f.StatusBar.Hint, status);
}

TEST_F(ImageFileWriting, ReplacesAFileOfTheSameName) {
    TVantorelForm& f = StartWith(Bmp, 6);
    // A three-byte file under the target name must be overwritten by a full 24-bit BMP, not kept
    // or appended to.
    testsupport::WriteFileBytes(dir / L"a.BMP", "old");
    ASSERT_TRUE(f.SaveBitmapFile({dir / L"a"}, f.ImageCurrent.Picture()));
    EXPECT_EQ(testbmp::ParseBmp(testsupport::ReadFileBytes(dir / L"a.BMP")).bitCount, 24);
}

// keepsTitle tells whether FWindowName survives a save by that writer: the BMP cases empty it,
// JPEG and PNG keep it.
struct Fallback {
    Type type;
    int precision;
    const wchar_t* extension;
    bool keepsTitle;
};

class FallbackToSecondName : public ImageFileWriting, public testing::WithParamInterface<Fallback> {};

// The first name points into a missing "Reports" folder, so its save fails, and the writer must
// fall back to the second name without showing a message.
TEST_P(FallbackToSecondName, WritesUnderTheSecondNameWithoutAMessage) {
    const Fallback& c = GetParam();
    StartWith(c.type, c.precision);
    // A title holding "\" points into a subfolder; this one does not exist.
    form->FWindowName = L"Reports\\May";
    ASSERT_TRUE(Save(c.type, dir / L"Reports\\May00003", dir / L"Image_00003"));
    std::wstring written = std::wstring(L"Image_00003") + c.extension;
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::wstring>{written}));
    EXPECT_TRUE(testsupport::ShownMessages().empty());
    EXPECT_EQ(Status().rfind(kSavedPrefix + dir / written + L"<", 0), 0u);
    EXPECT_EQ(form->FWindowName, c.keepsTitle ? L"Reports\\May" : L"");
}

INSTANTIATE_TEST_SUITE_P(Writers, FallbackToSecondName,
                         testing::Values(Fallback{Bmp, 6, L".BMP", false}, Fallback{Bmp, 0, L".BMP", false},
                                         Fallback{Jpeg, 2, L".JPG", true}, Fallback{Png, 1, L".PNG", true}));

// Any program chooses its window title; a title must not choose where the file goes.
TEST_F(ImageFileWriting, ATitleThatLeadsOutOfTheRecordingFolderFallsBackOnTheStem) {
    // Builds top\a\b\rec\sub so that any file landing above rec or inside sub shows up in the
    // listings below.
    const std::wstring top = dir / L"top\\", rec = top + L"a\\b\\rec\\";
    ASSERT_TRUE(ui::ForceDirectories(rec + L"sub"));
    // Titles that climb out with "..", climb back out through sub, give an absolute path, or name
    // an alternate data stream with a colon.
    const std::wstring outside[] = {L"..\\..\\escape", L"..\\..\\..\\x", L"sub\\..\\..\\up", top + L"abs",
                                    L"name:stream"};
    const struct {
        Type type;
        int precision;
        const wchar_t* extension;
        bool keepsTitle;
    } writers[] = {
        {Bmp, 6, L".BMP", false}, {Bmp, 0, L".BMP", false}, {Jpeg, 2, L".JPG", true}, {Png, 0, L".PNG", true}};
    // Each writer gets a fresh form, reset at the end of its pass; the written file is deleted
    // after each title so the next listing starts from rec holding only sub.
    for (const auto& w : writers) {
        StartWith(w.type, w.precision);
        form->EditFolder.SetText(rec);
        form->CMOptionWindowName->SetChecked(true);
        for (const std::wstring& title : outside) {
            SCOPED_TRACE(testing::PrintToString(title) + " " + testing::PrintToString(std::wstring(w.extension)));
            form->FWindowName = title;
            // For every escaping title the save must still succeed, using the stem Image_00000
            // inside rec, and leave every folder from top down unchanged.
            ASSERT_TRUE(Save(w.type, form->BuildRecordFileNames(title)));
            const std::wstring written = std::wstring(L"Image_00000") + w.extension;
            EXPECT_EQ(FilesIn(top), std::vector<std::wstring>{L"a"});
            EXPECT_EQ(FilesIn(top + L"a\\"), std::vector<std::wstring>{L"b"});
            EXPECT_EQ(FilesIn(top + L"a\\b\\"), std::vector<std::wstring>{L"rec"});
            EXPECT_EQ(FilesIn(rec), (std::vector<std::wstring>{written, L"sub"}));
            EXPECT_TRUE(FilesIn(rec + L"sub\\").empty());
            EXPECT_TRUE(testsupport::ShownMessages().empty());
            EXPECT_EQ(Status().rfind(kSavedPrefix + rec + written + L"<", 0), 0u) << Status().c_str();
            EXPECT_EQ(form->FWindowName, w.keepsTitle ? title : L"");
            ::DeleteFileW((rec + written).c_str());
        }
        form.reset();
    }
}

// A title naming an existing subfolder of rec is honoured: the file becomes May00000.BMP inside
// it, and this successful BMP save keeps the title.
TEST_F(ImageFileWriting, ATitleNamingASubfolderOfTheRecordingFolderStillWritesThere) {
    const std::wstring rec = dir / L"rec\\";
    ASSERT_TRUE(ui::ForceDirectories(rec + L"Reports"));
    StartWith(Bmp, 6);
    form->EditFolder.SetText(rec);
    form->CMOptionWindowName->SetChecked(true);
    form->FWindowName = L"Reports\\May";
    ASSERT_TRUE(Save(Bmp, form->BuildRecordFileNames(form->FWindowName)));
    EXPECT_EQ(FilesIn(rec + L"Reports\\"), std::vector<std::wstring>{L"May00000.BMP"});
    EXPECT_EQ(form->FWindowName, L"Reports\\May");
}

struct Failure {
    Type type;
    int precision;
    bool twoNames;
    const wchar_t* text;  // {1} and {2}: the folder-qualified names A_00001 and B_00001
};

class FailureMessages : public ImageFileWriting, public testing::WithParamInterface<Failure> {};

TEST_P(FailureMessages, NameTheFilesTriedAndReturnFalse) {
    const Failure& c = GetParam();
    StartWith(c.type, c.precision);
    form->FWindowName = L"Title";
    form->StatusBar.SetPanelText(0, L"before");
    // The "missing" folder does not exist, so every attempt fails with ERROR_PATH_NOT_FOUND and
    // nothing is created.
    std::wstring first = dir / L"missing\\A_00001", second = c.twoNames ? dir / L"missing\\B_00001" : L"";
    EXPECT_FALSE(Save(c.type, first, second));

    std::wstring expected = c.text;
    // Each placeholder is three characters long, so replace(at, 3, value) turns "{1}.BMP" into the
    // full first path plus ".BMP"; a key absent from the text is skipped.
    for (auto [key, value] : {std::pair{L"{1}", first}, std::pair{L"{2}", second}})
        if (size_t at = expected.find(key); at != std::wstring::npos) expected.replace(at, 3, value);
    // The system's reason follows the names.
    expected += L"\n理由 : " + ui::SystemErrorText(ERROR_PATH_NOT_FOUND) + L"\n";
    // Exactly one OK box captioned Vantorel must appear, and the status panel keeps its earlier
    // text.
    ASSERT_EQ(testsupport::ShownMessages().size(), 1u);
    EXPECT_EQ(testsupport::ShownMessages()[0].text, expected);
    EXPECT_EQ(testsupport::ShownMessages()[0].caption, L"Vantorel");
    EXPECT_EQ(testsupport::ShownMessages()[0].flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(Status(), L"before");
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

// The texts differ by writer and precision, in the blank lines, in whether a single name is
// labelled "FileName" or "FileName 1", and in the verb of the heading, and each must match
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Writers, FailureMessages,
    testing::Values(
        Failure{Bmp, 6, true,
                L"次のファイル名で保存を試しましたが失敗しました。\nFileName 1 = {1}.BMP\n\nFileName 2 = {2}.BMP\n"},
        Failure{Bmp, 3, false, L"次のファイル名で保存を試しましたが失敗しました。\nFileName 1 = {1}.BMP\n"},
        Failure{Bmp, 0, true,
                L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName 1 = {1}.BMP\n\nFileName 2 = {2}.BMP\n"},
        Failure{Bmp, 0, false, L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName = {1}.BMP\n"},
        Failure{Jpeg, 2, true,
                L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = {1}.JPG\n\nFileName 2 = {2}.JPG\n"},
        Failure{Jpeg, 0, false, L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName = {1}.JPG\n"},
        Failure{Png, 1, true,
                L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = {1}.PNG\n\nFileName 2 = {2}.PNG\n"},
        Failure{Png, 0, false, L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName = {1}.PNG\n"}));

// A failed colour BMP save empties the title while a failed JPEG save leaves it, mirroring the
// success cases.
TEST_F(ImageFileWriting, ColourBmpFailureEmptiesTheTitleAndJpegFailureKeepsIt) {
    StartWith(Bmp, 6);
    form->FWindowName = L"Title";
    EXPECT_FALSE(form->SaveBitmapFile({dir / L"missing\\A"}, form->ImageCurrent.Picture()));
    EXPECT_EQ(form->FWindowName, L"");
    form->ComboBoxType.SetItemIndex(Jpeg);
    form->ComboBoxTypeChange();
    form->FWindowName = L"Title";
    EXPECT_FALSE(form->SaveJpegFile({dir / L"missing\\A"}, form->ImageCurrent.Picture()));
    EXPECT_EQ(form->FWindowName, L"Title");
}

// All nine type and precision pairs must turn an empty bitmap into a false return with exactly one
// message and no file; messages are cleared first so each pair's count starts at zero.
TEST_F(ImageFileWriting, EmptyPictureIsReportedAsAFailedSave) {
    testsupport::TempFolder out;
    for (Type type : {Bmp, Jpeg, Png})
        for (int precision : {0, 1, 2}) {
            StartWith(type, precision);
            form->ImageCurrent.Picture() = ui::TBitmap();
            testsupport::ShownMessages().clear();
            EXPECT_FALSE(Save(type, out / L"empty")) << type << "/" << precision;
            EXPECT_EQ(testsupport::ShownMessages().size(), 1u);
            EXPECT_TRUE(FilesIn(out.Path()).empty());
            form.reset();
        }
}
