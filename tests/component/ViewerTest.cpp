// The Viewer page over a real recording folder: where it opens, what it shows, copying
// back, deleting, the filter box, and files that cannot be shown.
#include <windows.h>

#include "component/CaptureTestSupport.h"
#include "imagefile/BmpWriter.h"
#include "imagefile/Jpeg.h"
#include "support/MainFormFixture.h"
#include "ui/Clipboard.h"
#include "ui/Text.h"

using testsupport::FileExists;
using testsupport::ShownMessages;

namespace {

ui::TBitmap Plain(uint32_t colour, int width = 20, int height = 10) {
    ui::TBitmap picture(width, height);
    // Every pixel gets the same colour, so any pixel read later stands for the whole picture.
    for (int i = 0; i < width * height; ++i) picture.Pixels()[i] = colour;
    return picture;
}

void WriteBmp(const std::wstring& path, uint32_t colour) {
    imagefile::WriteBmpFile(path, Plain(colour), imagefile::BmpFormat::Bits24);
}

void WriteJpeg(const std::wstring& path, uint32_t colour) {
    imagefile::TJpegImage::Compress(Plain(colour), false).SaveToFile(path);
}

bool Near(uint32_t a, uint32_t b) {  // JPEG moves colours a little
    for (int shift : {0, 8, 16}) {
        // Each of the low three bytes may differ by at most 6, and the top byte is ignored. For
        // example, 0x204060 and 0x21415F differ by 1 in each byte and count as near.
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 6) return false;
    }
    return true;
}

}  // namespace

class Viewer : public MainFormFixture {
protected:
    // Three recorded files in the recording folder, the last one blue.
    TVantorelForm& StartWithRecordings() {
        ::CreateDirectoryW(Folder().c_str(), nullptr);
        // With three files, the last one (blue) is the one the page is expected to show first.
        WriteBmp(Folder() + L"Image_00000.BMP", 0xFF0000);
        WriteBmp(Folder() + L"Image_00001.BMP", 0x00FF00);
        WriteBmp(Folder() + L"Image_00002.BMP", 0x0000FF);
        // The recording folder is given through the settings file before Start reads it.
        testsupport::WriteFileBytes(IniPath(), "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(Folder()) + "\r\n");
        TVantorelForm& f = Start();
        f.Show();
        return f;
    }
    // The Viewer command from the menu, through the window as the user gives it.
    void ViewerCommand() { ::SendMessageW(form->Handle(), WM_COMMAND, form->CMFileViewer->Command(), 0); }
    void ClickFileAt(int index) {
        form->SHListView1.SetSelected(index);
        // The selection is set first, then NM_CLICK is sent to the list's parent the way the list
        // itself reports a click.
        NMHDR click{form->SHListView1.Handle(), 0, static_cast<UINT>(NM_CLICK)};
        ::SendMessageW(::GetParent(form->SHListView1.Handle()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    }
    void ReleaseKeyInList(WORD key) { ::SendMessageW(form->SHListView1.Handle(), WM_KEYUP, key, 0); }
    void ChooseFilter(int index) {
        HWND box = form->FilterComboBox.Handle();
        ::SendMessageW(box, CB_SETCURSEL, index, 0);
        ::SendMessageW(::GetParent(box), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
    }
    std::wstring Folder() const { return dir / L"Cap\\"; }
    uint32_t Shown() const {
        // An empty picture gives a value unlike any colour these tests draw, so a comparison with
        // a colour fails instead of reading a missing pixel.
        return form->ImageView.Picture().Empty() ? 0xDEAD : form->ImageView.Picture().Pixel(1, 1);
    }
};

TEST_F(Viewer, TheFirstShowingOpensTheRecordingFolderAndShowsItsLastFile) {
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    EXPECT_EQ(f.PageControlVantorel.ActivePage(), &f.TabSheetViewer);
    EXPECT_FALSE(f.FFolderChanged);
    // GetDirectoryName has no trailing backslash, while Folder ends with one.
    EXPECT_EQ(f.SHListView1.GetDirectoryName() + L"\\", Folder());
    EXPECT_EQ(f.SHListView1.Count(), 3);
    EXPECT_EQ(f.EditFileName.Text(), Folder() + L"Image_00002.BMP");
    EXPECT_EQ(Shown(), 0x0000FFu);
    EXPECT_EQ(f.SHTreeView1.NodeText(f.SHTreeView1.Selected()), L"Cap");  // the tree went down to it
    EXPECT_FALSE(f.CMCapture->Visible());
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(Viewer, TheLastOfAFullFolderIsScrolledIntoViewAndStaysMarked) {
    ::CreateDirectoryW(Folder().c_str(), nullptr);
    // Sixty files named Image_10000 to Image_10059: the last has index 59 and cannot fit on one
    // page of rows.
    for (int i = 0; i < 60; ++i) WriteBmp(Folder() + L"Image_" + std::to_wstring(10000 + i) + L".BMP", 0x0000FF);
    testsupport::WriteFileBytes(IniPath(), "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(Folder()) + "\r\n");
    TVantorelForm& f = Start();
    f.Show();
    ViewerCommand();
    HWND list = f.SHListView1.Handle();
    auto top = static_cast<int>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    auto rows = static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(f.SHListView1.Selected(), 59);
    EXPECT_GT(top, 0);
    // The last visible row is top + rows - 1, and it must reach index 59.
    EXPECT_LE(59, top + rows - 1);
    // The focus is in the tree, yet the list still marks the file shown.
    EXPECT_EQ(::GetFocus(), f.SHTreeView1.Handle());
    EXPECT_TRUE(::GetWindowLongW(list, GWL_STYLE) & LVS_SHOWSELALWAYS);
}

TEST_F(Viewer, AMissingRecordingFolderLeavesTheListWhereItWas) {
    testsupport::WriteFileBytes(IniPath(),
                                "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(dir / L"Nowhere\\") + "\r\n");
    TVantorelForm& f = Start();
    ViewerCommand();
    // An id list of 2 bytes is the empty list, the desktop's own, so the missing folder changed
    // nothing.
    EXPECT_EQ(viewer::GetItemIDsSize(f.SHListView1.GetFolder()), 2);  // still the desktop
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(Viewer, TheDecoderFollowsTheLastThreeLettersOfTheName) {
    TVantorelForm& f = StartWithRecordings();
    struct Case {
        const wchar_t* name;
        bool jpegData;
    } cases[] = {{L"x.jpg", true}, {L"X.JPG", true}, {L"y.Jpg", true}, {L"x.bmp", false}, {L"x.JPG.bmp", false}};
    uint32_t colour = 0x204060;
    for (const auto& c : cases) {
        std::wstring path = dir / c.name;
        if (c.jpegData)
            WriteJpeg(path, colour);
        else
            WriteBmp(path, colour);
        f.ShowImageFile(path);
        EXPECT_EQ(f.EditFileName.Text(), path);
        EXPECT_TRUE(Near(Shown(), colour)) << testing::PrintToString(std::wstring(c.name));
        // Each case gets a new colour (0x204060, 0x305070 and so on), so a stale picture cannot
        // pass. No byte goes past 0xFF over the five cases.
        colour += 0x101010;
    }
    // Bitmap data under a JPEG name are an error: the name decides.
    WriteBmp(dir / L"z.jpg", 0x123456);
    EXPECT_THROW(f.ShowImageFile(dir / L"z.jpg"), ui::Exception);
}

TEST_F(Viewer, AFileThatIsNoPictureGivesTheErrorBoxAndTheProgramGoesOn) {
    TVantorelForm& f = StartWithRecordings();
    testsupport::WriteFileBytes(Folder() + L"zz.txt", "not a picture");
    ViewerCommand();
    ChooseFilter(4);  // all files: the text file is the last one, and is shown
    ASSERT_EQ(f.SHListView1.Count(), 4);
    // Showing the text file put up exactly one error box, and the next click still works.
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"zz.txt"), std::wstring::npos);
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    ClickFileAt(0);
    EXPECT_EQ(Shown(), 0xFF0000u);
    EXPECT_EQ(f.EditFileName.Text(), Folder() + L"Image_00000.BMP");
}

TEST_F(Viewer, DeleteRemovesTheSelectedFileAtOnceAndClearsThePicture) {
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    ClickFileAt(1);
    // Deletion happens on the Delete key's release, sent straight to the list.
    ReleaseKeyInList(VK_DELETE);
    EXPECT_FALSE(FileExists(Folder() + L"Image_00001.BMP"));
    EXPECT_EQ(f.SHListView1.Count(), 2);
    EXPECT_TRUE(f.ImageView.Picture().Empty());
    // The name field keeps the deleted file's path, while the picture is cleared.
    EXPECT_EQ(f.EditFileName.Text(), Folder() + L"Image_00001.BMP");

    // Without a selection nothing is deleted; the picture is cleared all the same.
    ClickFileAt(0);
    // -1 clears the selection while the picture of file 0 is still shown.
    f.SHListView1.SetSelected(-1);
    ReleaseKeyInList(VK_DELETE);
    EXPECT_EQ(f.SHListView1.Count(), 2);
    EXPECT_TRUE(FileExists(Folder() + L"Image_00000.BMP"));
    EXPECT_TRUE(f.ImageView.Picture().Empty());
    EXPECT_TRUE(ShownMessages().empty());

    // A file that cannot be deleted stays, and the message names it.
    const std::wstring locked = Folder() + L"Image_00000.BMP";
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    ClickFileAt(0);
    ReleaseKeyInList(VK_DELETE);
    EXPECT_TRUE(FileExists(locked));
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(f.SHListView1.Count(), 2);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"Image_00000.BMP"), std::wstring::npos);
}

TEST_F(Viewer, ADoubleClickedFileGoesToTheClipboardWithoutANewRecordedFile) {
    TVantorelForm& f = StartWithRecordings();
    f.CSpinEditNo.SetValue(3);
    // With recording on, a picture put on the clipboard would be written as Image_00003.BMP, as
    // the later recorded-file test shows. The double click must not do this.
    f.CMFileStartClick();  // recording on, into the same folder
    ViewerCommand();
    ClickFileAt(0);
    f.SHListView1DblClick();
    ui::TBitmap copied;
    ui::Clipboard().GetBitmap(copied);
    EXPECT_EQ(copied.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(f.ImageCurrent.Picture().Pixel(0, 0), 0xFF0000u);
    EXPECT_TRUE(f.FRecording);
    // The counter stays at 3, so no file number was used up.
    EXPECT_EQ(f.CSpinEditNo.Value(), 3);
    EXPECT_FALSE(FileExists(Folder() + L"Image_00003.BMP"));
}

TEST_F(Viewer, ViewerActiveTellsWhetherTheCommandCameFromThePageItself) {
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    // The first command switches from the ClipBoard page, so the page was not active yet.
    EXPECT_FALSE(f.FViewerActive);  // from the ClipBoard page
    ViewerCommand();
    EXPECT_TRUE(f.FViewerActive);  // again, from the Viewer page
    f.PageControlVantorel.SetActivePage(&f.TabSheetClipBoard);
    EXPECT_FALSE(f.FViewerActive);
    // The capture command is hidden while the Viewer page is shown and comes back with the
    // ClipBoard page.
    EXPECT_TRUE(f.CMCapture->Visible());
}

TEST_F(Viewer, TheFileNameFieldTakesTheBarsWidthLessTheButtons) {
    TVantorelForm& f = StartWithRecordings();
    f.Panel7.SetWidth(579);
    // The buttons' panel keeps its width, and the name field takes the width of the rest of the
    // bar.
    EXPECT_EQ(f.Panel8.Width(), 159);
    EXPECT_EQ(f.EditFileName.Width(), 402);
}

TEST_F(Viewer, ARecordedFileIsInTheListWhenThePageIsShownAgain) {
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    f.PageControlVantorel.SetActivePage(&f.TabSheetClipBoard);
    f.CSpinEditNo.SetValue(3);
    f.CMFileStartClick();
    ui::Clipboard().SetBitmap(Plain(0x777777));
    // Recording with the number at 3 writes the clipboard picture as Image_00003.BMP, the fourth
    // file.
    ASSERT_TRUE(FileExists(Folder() + L"Image_00003.BMP"));
    ViewerCommand();
    EXPECT_EQ(f.SHListView1.Count(), 4);
    // Showing the page again reloads the list and shows the newest file.
    EXPECT_EQ(f.EditFileName.Text(), Folder() + L"Image_00003.BMP");
    EXPECT_EQ(Shown(), 0x777777u);
}

TEST_F(Viewer, OneMouseClickOnAFolderInTheTreeShowsThatFolder) {
    ::CreateDirectoryW((dir / L"Other").c_str(), nullptr);
    WriteBmp(dir / L"Other\\o.BMP", 0x336699);
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    const HWND tree = f.SHTreeView1.Handle();
    const HTREEITEM cap = f.SHTreeView1.Selected();
    ASSERT_EQ(f.SHTreeView1.NodeText(cap), L"Cap");
    // The first sibling of Cap is found through their shared parent, the test folder, and the
    // siblings are walked from there.
    HTREEITEM other = TreeView_GetChild(tree, TreeView_GetParent(tree, cap));
    while (other && f.SHTreeView1.NodeText(other) != L"Other") other = TreeView_GetNextSibling(tree, other);
    ASSERT_NE(other, nullptr);
    TreeView_EnsureVisible(tree, other);

    // The user's click, on the middle of the node's text.
    RECT text{};
    ASSERT_TRUE(TreeView_GetItemRect(tree, other, &text, TRUE));
    POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
    ::ClientToScreen(tree, &at);
    ::SetForegroundWindow(f.Handle());
    capturetest::MoveMouseTo(at.x, at.y);
    capturetest::MouseButton(true);
    capturetest::MouseButton(false);
    // Input is handled through the message queue, so messages are pumped until the tree's
    // selection has moved.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return f.SHTreeView1.Selected() == other; }));

    EXPECT_EQ(f.SHListView1.GetDirectoryName(), dir / L"Other");
    EXPECT_EQ(f.EditFileName.Text(), dir / L"Other\\o.BMP");
    EXPECT_EQ(Shown(), 0x336699u);
}

TEST_F(Viewer, ShowingThePageAfterItsFolderVanishedLeavesTheClipboardAlone) {
    TVantorelForm& f = StartWithRecordings();
    ViewerCommand();
    ASSERT_GE(f.SHListView1.Selected(), 0);
    f.PageControlVantorel.SetActivePage(&f.TabSheetClipBoard);
    testsupport::PutTextOnClipboard(L"keep me");
    for (const wchar_t* name : {L"Image_00000.BMP", L"Image_00001.BMP", L"Image_00002.BMP"})
        ASSERT_TRUE(::DeleteFileW((Folder() + name).c_str()));
    // The folder the page last showed no longer exists when the page is shown again.
    ASSERT_TRUE(::RemoveDirectoryW(Folder().c_str()));

    ViewerCommand();
    // No picture was put on the clipboard, and the text placed there before survives.
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(ui::Clipboard().AsText(), L"keep me");
}
