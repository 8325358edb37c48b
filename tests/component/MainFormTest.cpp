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
