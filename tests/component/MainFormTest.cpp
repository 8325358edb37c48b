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

TEST_F(MainForm, SpinEditsClampWhatIsSetAndReadNonNumbersAsTheirMinimum) {
    TVantorelForm& f = Start();
    struct Case {
        ui::TCSpinEdit& field;
        const wchar_t* typed;
        int value;
    } cases[] = {
        {f.CSpinEditDelay, L"abc", 500}, {f.CSpinEditDelay, L"", 500},  {f.CSpinEditDelay, L"2500", 2500},
        {f.CSpinEditNo, L"12x", 0},      {f.CSpinEditMaxRows, L"7", 7},
    };
    for (const auto& c : cases) {
        c.field.SetText(c.typed);
        EXPECT_EQ(c.field.Value(), c.value) << testing::PrintToString(std::wstring(c.typed));
    }
    EXPECT_EQ(f.CSpinEditDelay.Text(), L"2500");
    f.CSpinEditDelay.SetText(L"abc");
    f.CSpinEditDelay.Value();
    EXPECT_EQ(f.CSpinEditDelay.Text(), L"500");  // the field is put back to its minimum
    f.CSpinEditStep.SetValue(-4);
    EXPECT_EQ(f.CSpinEditStep.Value(), 0);
    f.CSpinEditStep.SetValue(400);
    EXPECT_EQ(f.CSpinEditStep.Value(), 100);
}
