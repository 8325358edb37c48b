/*
 * Checks the main form's opening layout and captions, how spin edits turn typed text into a value
 * inside their range, that a negative max-rows field still limits the clipboard history, and how
 * clicks move check boxes between states. Each test gets its form from the fixture's Start and
 * drives the controls directly or through window messages, then reads back what the controls
 * report.
 */
#include "support/MainFormFixture.h"

using MainForm = MainFormFixture;

TEST_F(MainForm, OpensOnTheClipBoardPageWithItsCaptions) {
    TVantorelForm& f = Start();
    EXPECT_EQ(f.Text(), L"Vantorel");
    EXPECT_EQ(f.PageControlVantorel.ActivePage(), &f.TabSheetClipBoard);
    EXPECT_EQ(f.Width(), 790);
    EXPECT_EQ(f.Height(), 571);
    EXPECT_EQ(f.BitBtnRecording.Text(), L"記録開始(&S)");
    EXPECT_EQ(f.CheckTextClip.Text(), L"履歴を保存(&Z)");
    EXPECT_EQ(f.Panel1.Height(), 89);
    EXPECT_EQ(f.Panel3.Width(), 193);
    EXPECT_TRUE(testsupport::ShownMessages().empty());
}

// The cases show the reading rules. Text that is not a number reads as a fallback: "abc" and ""
// give the delay 500, "12x" gives the number 0, and "-1" gives max rows 5. A value past the range
// is clamped, so "99999" gives the delay 5000. Blanks around a number are allowed, so " 42 " gives
// 42. "3000000000", beyond an int, reads as the step's 100.
TEST_F(MainForm, SpinEditsReadAsAValueInTheirRangeWhateverWasTyped) {
    TVantorelForm& f = Start();
    f.Show();
    struct Case {
        ui::TCSpinEdit& field;
        const wchar_t* typed;
        int value;
        const wchar_t* shownAfterLeaving;
    } cases[] = {
        {f.CSpinEditDelay, L"abc", 500, L"500"},
        {f.CSpinEditDelay, L"", 500, L"500"},
        {f.CSpinEditDelay, L"2500", 2500, L"2500"},
        {f.CSpinEditDelay, L"99999", 5000, L"5000"},
        {f.CSpinEditNo, L"12x", 0, L"0"},
        {f.CSpinEditNo, L" 42 ", 42, L"42"},
        {f.CSpinEditMaxRows, L"7", 7, L"7"},
        {f.CSpinEditMaxRows, L"-1", 5, L"5"},
        {f.CSpinEditStep, L"3000000000", 100, L"100"},
    };
    // Each case types while the field has focus, reads the value while the text is still exactly
    // as typed, then moves focus to EditName so the field rewrites its text to the value it read.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        ::SetFocus(c.field.Handle());
        c.field.SetText(c.typed);
        EXPECT_EQ(c.field.Value(), c.value);
        EXPECT_EQ(c.field.Text(), c.typed);  // reading never rewrites what is being typed
        ::SetFocus(f.EditName.Handle());
        EXPECT_EQ(c.field.Text(), c.shownAfterLeaving);
    }
    // SetValue is clamped to the same bounds as typing, so -4 becomes 0 and 400 becomes 100.
    f.CSpinEditStep.SetValue(-4);
    EXPECT_EQ(f.CSpinEditStep.Value(), 0);
    f.CSpinEditStep.SetValue(400);
    EXPECT_EQ(f.CSpinEditStep.Value(), 100);
}

// Typed "-1" reads as 5, as in the spin edit cases above, so of the eight texts put on the
// clipboard only five stay in the history.
TEST_F(MainForm, AMaxRowsFieldHoldingANegativeNumberStillLimitsTheHistory) {
    TVantorelForm& f = Start();
    f.CSpinEditMaxRows.SetText(L"-1");
    for (int i = 0; i < 8; ++i) testsupport::PutTextOnClipboard(L"text " + std::to_wstring(i));
    EXPECT_EQ(f.ComboBoxClipboardText.Count(), 5);
}

TEST_F(MainForm, ClicksToggleCheckBoxesBetweenUncheckedAndCheckedOnly) {
    TVantorelForm& f = Start();
    struct Case {
        int before;
        int afterClick;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}};  // grayed comes only from the settings file
    for (ui::TCheckBox* box : {&f.CheckTextClip, &f.CheckBoxHideWindow}) {
        for (const auto& c : cases) {
            box->SetState(c.before);
            ::SendMessageW(box->Handle(), BM_CLICK, 0, 0);
            EXPECT_EQ(box->State(), c.afterClick) << c.before;
        }
    }
}
