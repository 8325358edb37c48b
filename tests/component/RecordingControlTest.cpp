/*
 * Component tests of the main form's recording controls. They cover how record file names are
 * built from the folder field, the number spin and the window-title option, and how a missing
 * folder is asked about and created. They also cover how the precision list is remapped when the
 * file type changes, and how the start command switches captions, the tab page and window
 * visibility. Each test gets the form from the fixture's Start, drives it through its fields and
 * handlers, and then reads back the form's state and the message boxes the fixture recorded as
 * shown.
 */
#include <windows.h>

#include "support/MainFormFixture.h"

using testsupport::ShownMessages;

using RecordingControl = MainFormFixture;

namespace {
// True only for an existing directory: a missing path gives INVALID_FILE_ATTRIBUTES, and a plain
// file lacks the directory bit, so both give false.
bool IsFolder(const std::wstring& path) {
    DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

// The folder field has no trailing backslash, so building names appends one to the field itself,
// asks once about the missing folder and creates it. The number 7 is padded to five digits after
// the stem.
TEST_F(RecordingControl, NamesGetTheFolderWithItsBackslashTheStemAndFiveDigits) {
    TVantorelForm& f = Start();
    std::wstring folder = dir / L"Cap";
    f.EditFolder.SetText(folder);
    f.CSpinEditNo.SetValue(7);
    // Cleared first, so the later check proves that building the names is what set the flag.
    f.FFolderChanged = false;
    const recording::TRecordNames names = f.BuildRecordFileNames(f.FWindowName);
    const std::wstring& first = names.first;
    const std::wstring& second = names.second;

    EXPECT_EQ(f.EditFolder.Text(), folder + L"\\");
    EXPECT_EQ(first, folder + L"\\Image_00007");
    // With the window-title option off, the second name stays empty.
    EXPECT_EQ(second, L"");
    ASSERT_EQ(ShownMessages().size(), 1u);
    // The question already quotes the folder with the appended backslash.
    EXPECT_EQ(ShownMessages()[0].text, L"ﾌｫﾙﾀﾞ(" + folder + L"\\)は存在しません。\n新たに作成しますか。");
    EXPECT_EQ(ShownMessages()[0].caption, L"ﾌｫﾙﾀﾞ作成の確認");
    EXPECT_EQ(ShownMessages()[0].flags, 49u);
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_TRUE(f.FFolderChanged);
}

// Each row gives the option state, the title, and the expected first and second names under dir.
// The title replaces the stem only when the option is on and the title is not empty; the
// stem-based name then becomes the second name. Example: option on, title メモ帳, number 1000 gives
// メモ帳01000 and Image_01000.
TEST_F(RecordingControl, WindowTitleModeNamesAfterTheTitleWithTheStemAsSecondName) {
    TVantorelForm& f = Start();
    // dir.Path() already exists, so no creation question is shown, which the final check relies
    // on.
    f.EditFolder.SetText(dir.Path());
    f.CSpinEditNo.SetValue(1000);
    struct Case {
        bool option;
        std::wstring title;
        std::wstring first;
        std::wstring second;
    } cases[] = {
        {false, L"メモ帳", L"Image_01000", L""},
        {true, L"", L"Image_01000", L""},
        {true, L"メモ帳", L"メモ帳01000", L"Image_01000"},
        // Titles are used unchanged; the writer falls back on the second name.
        {true, L"a:b\\c", L"a:b\\c01000", L"Image_01000"},
    };
    for (const auto& c : cases) {
        f.CMOptionWindowName->SetChecked(c.option);
        f.FWindowName = c.title;
        const recording::TRecordNames names = f.BuildRecordFileNames(f.FWindowName);
        const std::wstring& first = names.first;
        const std::wstring& second = names.second;
        EXPECT_EQ(first, dir / c.first) << testing::PrintToString(c.title);
        // An empty expected second name is compared as it is, not joined to dir.
        EXPECT_EQ(second, c.second.empty() ? L"" : dir / c.second);
    }
    EXPECT_TRUE(ShownMessages().empty());
}

// A backslash appended to an empty field leaves just the backslash as the folder, and the fresh
// form's number gives 00000.
TEST_F(RecordingControl, AnEmptyFolderFieldBecomesABackslash) {
    TVantorelForm& f = Start();
    f.EditFolder.SetText(L"");
    const recording::TRecordNames names = f.BuildRecordFileNames(f.FWindowName);
    const std::wstring& first = names.first;
    EXPECT_EQ(f.EditFolder.Text(), L"\\");
    EXPECT_EQ(first, L"\\Image_00000");
}

// The folder already ends with a backslash, so nothing is appended. Declining the question creates
// neither level but still returns the names. Answering IDOK on the next build creates both levels.
TEST_F(RecordingControl, ADeclinedFolderIsNotCreatedButTheNamesComeBack) {
    TVantorelForm& f = Start();
    std::wstring folder = dir / L"two\\levels\\";
    f.EditFolder.SetText(folder);
    testsupport::AnswerMessageBoxesWith(IDCANCEL);
    const recording::TRecordNames names = f.BuildRecordFileNames(f.FWindowName);
    const std::wstring& first = names.first;
    EXPECT_EQ(first, folder + L"Image_00000");
    EXPECT_FALSE(IsFolder(dir / L"two"));

    testsupport::AnswerMessageBoxesWith(IDOK);
    f.BuildRecordFileNames(f.FWindowName);
    EXPECT_TRUE(IsFolder(folder));
}

// A plain file sits where a folder level must go, so creation fails. Index 1 is the failure
// message that follows the creation question, and both names come back empty even with the title
// option on.
TEST_F(RecordingControl, AFolderThatCannotBeCreatedEmptiesBothNames) {
    TVantorelForm& f = Start();
    testsupport::WriteFileBytes(dir / L"file", "x");
    f.EditFolder.SetText(dir / L"file\\sub\\");
    f.CMOptionWindowName->SetChecked(true);
    f.FWindowName = L"title";
    const recording::TRecordNames names = f.BuildRecordFileNames(f.FWindowName);
    const std::wstring& first = names.first;
    const std::wstring& second = names.second;
    EXPECT_EQ(first, L"");
    EXPECT_EQ(second, L"");
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[1].text, L"ﾌｫﾙﾀﾞを作成できませんでした。");
    EXPECT_EQ(ShownMessages()[1].caption, L"Vantorel - ﾌｫﾙﾀﾞの作成");
    EXPECT_EQ(ShownMessages()[1].flags, 16u);
}

// Each row switches from one type with a precision index to another type and checks the remapped
// index. Between types 0 and 1 the pairs 0↔0, 3↔1 and 6↔2 keep their meaning, and other type-0
// indices become 0. A -1 becomes 0 going from type 0 to type 1 but stays -1 going back, and index
// 6 kept on type 0 becomes -1. List sizes are 8, 3 and 2 for types 0, 1 and 2.
TEST_F(RecordingControl, ThePrecisionKeepsItsMeaningAcrossATypeSwitch) {
    TVantorelForm& f = Start();
    struct Case {
        int fromType, fromBits, toType, toBits;
    } cases[] = {
        {0, 0, 1, 0},
        {0, 3, 1, 1},
        {0, 6, 1, 2},
        {0, 1, 1, 0},
        {0, 7, 1, 0},
        {0, -1, 1, 0},
        {1, 0, 0, 0},
        {1, 1, 0, 3},
        {1, 2, 0, 6},
        {1, -1, 0, -1},
        {0, 6, 0, -1},  // BMP to BMP: index 6 is no JPEG
                        // index
        // PNG's list goes by the entries' names; full colour where it has no such entry.
        {0, 6, 2, 1},
        {0, 0, 2, 0},
        {0, 3, 2, 1},
        {1, 0, 2, 0},
        {2, 1, 0, 6},
        {2, 0, 0, 0},
        {2, 1, 1, 2},
        {2, 0, 1, 0},
    };
    for (const auto& c : cases) {
        f.ComboBoxType.SetItemIndex(c.fromType);
        f.ComboBoxTypeChange();
        f.ComboBoxBits.SetItemIndex(c.fromBits);
        f.ComboBoxType.SetItemIndex(c.toType);
        f.ComboBoxTypeChange();
        EXPECT_EQ(f.ComboBoxBits.ItemIndex(), c.toBits) << c.fromType << "/" << c.fromBits << " -> " << c.toType;
        EXPECT_EQ(f.ComboBoxBits.Count(), c.toType == 0 ? 8 : c.toType == 1 ? 3 : 2);
    }
    // On type 1 the list positions and the stored values differ: item 0 holds 1 and item 2 holds
    // 0.
    f.ComboBoxType.SetItemIndex(1);
    f.ComboBoxTypeChange();
    EXPECT_EQ(f.ComboBoxBits.ItemValue(0), 1);
    EXPECT_EQ(f.ComboBoxBits.ItemValue(2), 0);
}

// With the hide box checked (state 1), starting moves to the clipboard tab, sets all three
// captions to the stop text and hides the window. Stopping shows it again. State 2 leaves the
// window visible, and reset puts the number back to 0.
TEST_F(RecordingControl, TheSwitchSetsCaptionsPageAndVisibility) {
    TVantorelForm& f = Start();
    // Shown first, so that visibility checks reflect the start command rather than a window that
    // was never shown.
    f.Show();
    f.PageControlVantorel.SetActivePage(&f.TabSheetViewer);
    f.CheckBoxHideWindow.SetState(1);
    f.CMFileStartClick();
    EXPECT_TRUE(f.FRecording);
    EXPECT_EQ(f.PageControlVantorel.ActivePage(), &f.TabSheetClipBoard);
    for (const std::wstring& caption : {f.CMFileStart->Caption(), f.BitBtnRecording.Text(), f.TaskMenuStart->Caption()})
        EXPECT_EQ(caption, L"記録停止(&S)");
    EXPECT_FALSE(::IsWindowVisible(f.Handle()));

    f.CMFileStartClick();
    EXPECT_FALSE(f.FRecording);
    EXPECT_EQ(f.TaskMenuStart->Caption(), L"記録開始(&S)");
    EXPECT_TRUE(::IsWindowVisible(f.Handle()));

    f.CheckBoxHideWindow.SetState(2);  // grayed does not count as checked
    f.CMFileStartClick();
    EXPECT_TRUE(::IsWindowVisible(f.Handle()));
    f.BitBtnResetClick();
    EXPECT_EQ(f.CSpinEditNo.Value(), 0);
}
