// The print dialog's lists, buttons and preview, and how the Viewer page opens it.
#include <windows.h>

#include <functional>

#include "PrintFixture.h"
#include "support/TestSupport.h"
#include "ui/Dpi.h"
#include "ui/FileIO.h"
#include "ui/Folders.h"
#include "ui/Printer.h"

using testsupport::ShownMessages;

namespace {

// The five flags are in the order StatesOf fills them, so an expected brace list reads left to
// right as >, >>, <, << and Print.
struct ButtonStates {
    bool include, includeAll, exclude, excludeAll, print;
    bool operator==(const ButtonStates&) const = default;
};

ButtonStates StatesOf(const TPrintImgForm& d) {
    return {d.IncludeBtn.Enabled(), d.IncAllBtn.Enabled(), d.ExcludeBtn.Enabled(), d.ExAllBtn.Enabled(),
            d.PrintBtn.Enabled()};
}

// Lets a failed EXPECT_EQ on ButtonStates print each flag after its button's arrow; gtest finds it
// by argument-dependent lookup in this namespace.
std::ostream& operator<<(std::ostream& out, const ButtonStates& s) {
    return out << "> " << s.include << " >> " << s.includeAll << " < " << s.exclude << " << " << s.excludeAll
               << " print " << s.print;
}

// Indices of the selected items in ascending order, or empty when none is selected; used to check
// where a move leaves the selection.
std::vector<int> SelectedIndices(const ui::TListBox& list) {
    std::vector<int> selected;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Selected(i)) selected.push_back(i);
    }
    return selected;
}

// The dialog of this process while it is open; null otherwise.
TPrintImgForm* OpenPrintDialog() {
    // A class name alone could match another process's window, so the owning process is compared
    // before the handle becomes a control. No window, a zero thread id or a foreign process give
    // null, and so does the dynamic_cast for a control of another type.
    HWND wnd = ::FindWindowW(L"TPrintImgForm", nullptr);
    DWORD process = 0;
    if (!wnd || !::GetWindowThreadProcessId(wnd, &process) || process != ::GetCurrentProcessId()) return nullptr;
    return dynamic_cast<TPrintImgForm*>(ui::TControl::FromHandle(wnd));
}

// A selection change the user made in the list, through the dialog's window procedures,
// which show what a handler throws in the standard error box.
void ClickInList(ui::TListBox& list) {
    // The notification carries the list's control id and handle, which is how the parent tells the
    // two lists apart. Tests that expect a failure to come back as a shown message use this path
    // rather than calling the click handler directly.
    HWND wnd = list.Handle();
    ::SendMessageW(::GetParent(wnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(wnd), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(wnd));
}

// Resizes the dialog so that the preview's scroll box has that client size.
void SizeScrollBox(TPrintImgForm& d, int width, int height) {
    RECT box{}, form{};
    ::GetClientRect(d.ScrollBoxImage.Handle(), &box);
    ::GetClientRect(d.Handle(), &form);
    // The box's client area differs from the form's by a fixed margin, so the form gets its old
    // client size plus the change wanted. For example, with a form 640 wide and a box 280 wide,
    // asking for 300 makes the form 660. The asserts stop the test if the box did not grow one for
    // one.
    d.SetClientSize(form.right + width - box.right, form.bottom + height - box.bottom);
    ::GetClientRect(d.ScrollBoxImage.Handle(), &box);
    ASSERT_EQ(box.right, width);
    ASSERT_EQ(box.bottom, height);
}

}  // namespace

class PrintDialog : public PrintFixture {};

TEST_F(PrintDialog, StartsWithTheFolder_sPicturesSortedAndTheButtonsOfAFullSourceList) {
    for (const wchar_t* name : {L"b.JPG", L"a.bmp", L"c.Bmp"}) WritePicture(name, 4, 4);
    // This file may not appear in the source list, and neither may the folder below, although its
    // name ends in .bmp.
    testsupport::WriteFileBytes(dir / L"notes.txt", "x");
    ::CreateDirectoryW((dir / L"sub.bmp").c_str(), nullptr);
    TPrintImgForm& d = OpenDialog();
    // Sorted by name without regard to case, with each extension accepted in any case.
    EXPECT_EQ(Items(d.SrcList), (Names{L"a.bmp", L"b.JPG", L"c.Bmp"}));
    EXPECT_TRUE(Items(d.DstList).empty());
    // With only the source list filled, only the two include buttons are on.
    EXPECT_EQ(StatesOf(d), (ButtonStates{true, true, false, false, false}));
    EXPECT_EQ(d.Text(), L"選択ｲﾒｰｼﾞの印刷");
    EXPECT_EQ(d.StretchBtn.Text(), L"原寸");
    // -1 means no list is previewed; the preview tests show 0 for the source list and 1 for the
    // print list.
    EXPECT_EQ(d.PreviewSource(), -1);
    EXPECT_FALSE(d.SrcFileListBox.Visible());
    // The dialog makes its folder the process's current folder; dir.Path() ends in a backslash,
    // which is why one is appended here.
    EXPECT_EQ(ui::CurrentDirectory() + L"\\", dir.Path());
}

TEST_F(PrintDialog, AnotherFolderOrFilterRefillsTheSourceListAndEmptiesThePrintList) {
    // Each case fills the print list and then changes the folder or filter. The source list must
    // then hold only what the new choice admits, and the print list must come back empty.
    struct Case {
        const char* name;
        std::function<void(TPrintImgForm&)> change;
        Names sources;
    } cases[] = {
        {"folder", [&](TPrintImgForm& d) { d.SrcDirectoryListBox.SetDirectory(dir / L"sub"); }, {L"d.bmp"}},
        {"BMP filter",
         [](TPrintImgForm& d) {
             // SetItemIndex is followed by an explicit OnChange so that the refill for the chosen
             // filter runs.
             d.FilterComboBox.SetItemIndex(1);
             d.FilterComboBox.OnChange();
         },
         {L"a.bmp", L"c.bmp"}},
        {"JPEG filter",
         [](TPrintImgForm& d) {
             d.FilterComboBox.SetItemIndex(2);
             d.FilterComboBox.OnChange();
         },
         {L"b.jpg"}},
        {"PNG filter",
         [](TPrintImgForm& d) {
             d.FilterComboBox.SetItemIndex(3);
             d.FilterComboBox.OnChange();
         },
         {L"e.png"}},
    };
    // Four pictures here and d.bmp in sub, so the folder change and each of the three filters
    // admit a different set.
    for (const wchar_t* name : {L"a.bmp", L"b.jpg", L"c.bmp", L"e.png"}) WritePicture(name, 4, 4);
    ::CreateDirectoryW((dir / L"sub").c_str(), nullptr);
    WritePicture(L"sub\\d.bmp", 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OpenDialog replaces the previous case's dialog, so every case starts from a freshly
        // filled source list.
        TPrintImgForm& d = OpenDialog();
        ListForPrinting({L"a.bmp", L"b.jpg"});
        // Guards that the print list really held items, so that its emptying is observed.
        ASSERT_EQ(Items(d.DstList).size(), 2u);
        c.change(d);
        EXPECT_EQ(Items(d.SrcList), c.sources);
        EXPECT_TRUE(Items(d.DstList).empty());
        EXPECT_EQ(StatesOf(d), (ButtonStates{true, true, false, false, false}));
    }
}

TEST_F(PrintDialog, SelectedFilesArriveInReverseOrderAndGoBackToTheirSortedPlaces) {
    for (const wchar_t* name : {L"1.bmp", L"2.bmp", L"3.bmp", L"4.bmp", L"5.bmp"}) WritePicture(name, 4, 4);
    TPrintImgForm& d = OpenDialog();
    SelectOnly(d.SrcList, {L"2.bmp", L"3.bmp", L"5.bmp"});
    // The three selected items arrive in the print list reversed: 2, 3, 5 become 5, 3, 2.
    d.IncludeBtnClick();
    EXPECT_EQ(Items(d.DstList), (Names{L"5.bmp", L"3.bmp", L"2.bmp"}));
    EXPECT_EQ(Items(d.SrcList), (Names{L"1.bmp", L"4.bmp"}));
    // The first selected place, 1, now holds 4.bmp, which alone is selected.
    EXPECT_EQ(SelectedIndices(d.SrcList), std::vector<int>{1});
    // Both lists now hold items, so all five buttons are on.
    EXPECT_EQ(StatesOf(d), (ButtonStates{true, true, true, true, true}));

    SelectOnly(d.DstList, {L"5.bmp", L"2.bmp"});
    d.ExcludeBtnClick();
    // Returned items take their name-sorted places among 1.bmp and 4.bmp, not the end of the list.
    EXPECT_EQ(Items(d.SrcList), (Names{L"1.bmp", L"2.bmp", L"4.bmp", L"5.bmp"}));
    EXPECT_EQ(Items(d.DstList), (Names{L"3.bmp"}));
    EXPECT_EQ(SelectedIndices(d.DstList), std::vector<int>{0});  // place 0 held 5.bmp
}

TEST_F(PrintDialog, IncludeWithNothingSelectedMovesNothingAndSelectsTheFirstSourceItem) {
    for (const wchar_t* name : {L"1.bmp", L"2.bmp"}) WritePicture(name, 4, 4);
    TPrintImgForm& d = OpenDialog();
    // With nothing selected, the click selects and focuses the first source item instead of moving
    // anything.
    d.IncludeBtnClick();
    EXPECT_EQ(Items(d.SrcList), (Names{L"1.bmp", L"2.bmp"}));
    EXPECT_TRUE(Items(d.DstList).empty());
    EXPECT_EQ(SelectedIndices(d.SrcList), std::vector<int>{0});
    EXPECT_EQ(::GetFocus(), d.SrcList.Handle());
    EXPECT_EQ(StatesOf(d), (ButtonStates{true, true, false, false, false}));
}

// The steps share one dialog and run in order, so each row's expected lists are what the earlier
// steps left behind.
TEST_F(PrintDialog, EveryMoveLeavesTheButtonsAsTheListsAre) {
    for (const wchar_t* name : {L"1.bmp", L"2.bmp", L"3.bmp"}) WritePicture(name, 4, 4);
    TPrintImgForm& d = OpenDialog();
    struct Step {
        const char* name;
        std::function<void()> act;
        Names sources, listed;
        ButtonStates states;
    } steps[] = {
        {">> all", [&] { d.IncAllBtnClick(); }, {}, {L"1.bmp", L"2.bmp", L"3.bmp"}, {false, false, true, true, true}},
        {"< the middle one",
         [&] {
             SelectOnly(d.DstList, {L"2.bmp"});
             d.ExcludeBtnClick();
         },
         {L"2.bmp"},
         {L"1.bmp", L"3.bmp"},
         {true, true, true, true, true}},
        {"<< all", [&] { d.ExcAllBtnClick(); }, {L"1.bmp", L"2.bmp", L"3.bmp"}, {}, {true, true, false, false, false}},
        {"> the last one",
         [&] {
             SelectOnly(d.SrcList, {L"3.bmp"});
             d.IncludeBtnClick();
         },
         {L"1.bmp", L"2.bmp"},
         {L"3.bmp"},
         {true, true, true, true, true}},
        {"< the only one",
         [&] {
             SelectOnly(d.DstList, {L"3.bmp"});
             d.ExcludeBtnClick();
         },
         {L"1.bmp", L"2.bmp", L"3.bmp"},
         {},
         {true, true, false, false, false}},
    };
    // In every step the two include buttons are on exactly when the source list has items, and the
    // exclude buttons and Print are on exactly when the print list has items.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Items(d.SrcList), s.sources);
        EXPECT_EQ(Items(d.DstList), s.listed);
        EXPECT_EQ(StatesOf(d), s.states);
    }
}

TEST_F(PrintDialog, ThePreviewFitsTheSquareOfTheScrollBoxAndShowsActualSizeOnRequest) {
    WritePicture(L"big.bmp", 800, 600);
    WritePicture(L"small.jpg", 50, 40);
    TPrintImgForm& d = OpenDialog();
    // A 300 x 200 box gives a 200-pixel square, set by its shorter side.
    SizeScrollBox(d, 300, 200);
    SelectOnly(d.SrcList, {L"big.bmp"});
    d.SrcList.SetItemIndex(0);
    d.SrcListClick();
    EXPECT_EQ(d.PreviewSource(), 0);
    EXPECT_TRUE(d.ImagePreview.Visible());
    // 800 x 600 is fitted to 200 x 200 by its wider side: the factor 200 / 800 turns 600 into 150.
    EXPECT_EQ(d.ImagePreview.Width(), 200);
    EXPECT_EQ(d.ImagePreview.Height(), 150);

    // The first click shows actual size and changes the caption; the second returns to fitting and
    // restores the caption.
    d.StretchBtnClick();
    EXPECT_EQ(d.StretchBtn.Text(), L"縮小");
    EXPECT_EQ(d.ImagePreview.Width(), 800);
    EXPECT_EQ(d.ImagePreview.Height(), 600);
    d.StretchBtnClick();
    EXPECT_EQ(d.StretchBtn.Text(), L"原寸");
    EXPECT_EQ(d.ImagePreview.Width(), 200);
    EXPECT_EQ(d.ImagePreview.Height(), 150);

    // The print list's item; then a bigger scroll box refits it.
    d.IncAllBtnClick();
    // After include-all, big.bmp is first and small.jpg is at index 1.
    d.DstList.SetItemIndex(1);
    d.DstListClick();
    EXPECT_EQ(d.PreviewSource(), 1);
    // 50 x 40 already fits in the square, so it is shown at its own size, not enlarged.
    EXPECT_EQ(d.ImagePreview.Width(), 50);
    EXPECT_EQ(d.ImagePreview.Height(), 40);
    d.DstList.SetItemIndex(0);
    d.DstListClick();
    // The square grows to 400, so big.bmp refits to 400 x 300 without another click.
    SizeScrollBox(d, 500, 400);
    EXPECT_EQ(d.ImagePreview.Width(), 400);
    EXPECT_EQ(d.ImagePreview.Height(), 300);
    // Everything back: the list it followed is empty, so is the preview.
    d.ExcAllBtnClick();
    EXPECT_EQ(d.PreviewSource(), -1);
    EXPECT_TRUE(d.ImagePreview.Picture().Empty());
}

TEST_F(PrintDialog, PngFilesArePreviewedOverThePaperAndABrokenOneIsNamed) {
    WritePicture(L"a.png", 40, 30, RGB(0, 128, 255));
    std::string output;
    // Writes b.png as a 32-bit PNG whose every pixel is red at half opacity.
    if (!testsupport::RunUnixScript("convert -size 20x10 'xc:rgba(255,0,0,0.5)' PNG32:" +
                                        testsupport::ShellQuoted(testsupport::UnixPath(dir / L"b.png")),
                                    output))
        GTEST_SKIP() << "needs Wine and ImageMagick";
    const std::string whole = testsupport::ReadFileBytes(dir / L"a.png");
    // c.png is the first half of a.png's bytes, a truncated file that cannot be read as a picture.
    testsupport::WriteFileBytes(dir / L"c.png", whole.substr(0, whole.size() / 2));
    TPrintImgForm& d = OpenDialog();
    SizeScrollBox(d, 300, 200);
    ASSERT_EQ(Items(d.SrcList), (Names{L"a.png", L"b.png", L"c.png"}));
    // 0x00RRGGBB; b.png is half red over white paper.
    const struct {
        const wchar_t* name;
        int width, height;
        uint32_t topLeft;
    } shown[] = {{L"a.png", 40, 30, 0x0080FF}, {L"b.png", 20, 10, 0xFF8080}};
    for (const auto& s : shown) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s.name)));
        // The pointer difference gives 0 for a.png and 1 for b.png, their places in the sorted
        // source list.
        d.SrcList.SetItemIndex(static_cast<int>(&s - shown));
        ClickInList(d.SrcList);
        EXPECT_TRUE(d.ImagePreview.Visible());
        // This is an ASSERT, so a picture of the wrong size stops the test before its pixel is
        // read.
        ASSERT_EQ(d.ImagePreview.Picture().Width(), s.width);
        EXPECT_EQ(d.ImagePreview.Picture().Height(), s.height);
        // ImageMagick rounds the half of 255 to 128 or 127.
        const uint32_t pixel = d.ImagePreview.Picture().Pixel(0, 0);
        // Shifts 16, 8 and 0 pick red, green and blue; each byte may differ from the expected one
        // by 1.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(s.topLeft >> shift & 0xFF), 1)
                << shift;
    }
    // The two readable files produced no message.
    EXPECT_TRUE(ShownMessages().empty());
    d.SrcList.SetItemIndex(2);
    ClickInList(d.SrcList);
    // Exactly one stop-icon message, naming the broken file; the preview is then hidden.
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"c.png"), std::wstring::npos) << ShownMessages()[0].text;
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_FALSE(d.ImagePreview.Visible());
}

TEST_F(PrintDialog, AResizeRefitsThePictureItHasWithoutReadingTheFileAgain) {
    WritePicture(L"big.bmp", 800, 600);
    TPrintImgForm& d = OpenDialog();
    SizeScrollBox(d, 300, 200);
    d.SrcList.SetItemIndex(0);
    ClickInList(d.SrcList);
    // 800 x 600 in a 200 square gives 200 x 150.
    ASSERT_EQ(d.ImagePreview.Width(), 200);
    // Gone while shown: a live resize goes on refitting what was read, without a word.
    ASSERT_TRUE(::DeleteFileW((dir / L"big.bmp").c_str()));
    for (int side : {250, 320, 400}) {
        // A box of side + 100 by side gives a square of side. Widths of 250, 320 and 400 give
        // heights of 187, 240 and 300, since side * 3 / 4 rounds down.
        SizeScrollBox(d, side + 100, side);
        EXPECT_EQ(d.ImagePreview.Width(), side);
        EXPECT_EQ(d.ImagePreview.Height(), side * 3 / 4);
    }
    // The refits used the picture already read, so no missing-file message appears and the preview
    // stays shown.
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(d.ImagePreview.Visible());
}

TEST_F(PrintDialog, AListEmptiedByOneMoveIsFollowedNoMoreWhenItIsFilledAgain) {
    WritePicture(L"a.bmp", 60, 40);
    WritePicture(L"b.bmp", 30, 20);
    TPrintImgForm& d = OpenDialog();
    SizeScrollBox(d, 300, 200);
    // ">" or "<" with both items selected.
    auto MoveBoth = [](ui::TListBox& list, const std::function<void()>& move) {
        SelectOnly(list, {L"a.bmp", L"b.bmp"});
        move();
    };
    struct Case {
        ui::TListBox& clicked;  // the list previewed, then emptied by one move of all its items
        std::function<void()> emptyIt;
        std::function<void()> fillItAgain;
    } cases[] = {
        {d.SrcList, [&] { MoveBoth(d.SrcList, [&] { d.IncludeBtnClick(); }); },
         [&] { MoveBoth(d.DstList, [&] { d.ExcludeBtnClick(); }); }},
        {d.DstList, [&] { MoveBoth(d.DstList, [&] { d.ExcludeBtnClick(); }); },
         [&] { MoveBoth(d.SrcList, [&] { d.IncludeBtnClick(); }); }},
    };
    for (Case& c : cases) {
        // After the first case both items are back in the source list, so include-all puts them in
        // the print list before it is clicked.
        if (&c.clicked == &d.DstList) d.IncAllBtnClick();  // the print list full this time
        c.clicked.SetItemIndex(0);
        ClickInList(c.clicked);
        // The followed list is 0 for the source list and 1 for the print list.
        ASSERT_EQ(d.PreviewSource(), &c.clicked == &d.SrcList ? 0 : 1);
        c.emptyIt();
        EXPECT_EQ(c.clicked.Count(), 0);
        // Once a single move empties it, the list is no longer followed.
        EXPECT_EQ(d.PreviewSource(), -1);
        c.fillItAgain();
        // Clearing the picture by hand gives the check below its meaning: only a resize that
        // previewed an item again could fill it.
        d.ImagePreview.Picture().Clear();
        d.ImagePreview.PictureChanged();
        SizeScrollBox(d, 400, 300);
        EXPECT_TRUE(d.ImagePreview.Picture().Empty()) << "a resize previewed an item nobody clicked";
        // Back to the first size, so the next case starts from the same box.
        SizeScrollBox(d, 300, 200);
    }
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PrintDialog, APreviewOfAFileGoneSinceItWasListedNamesItAndHidesThePreview) {
    WritePicture(L"gone.bmp", 10, 10);
    WritePicture(L"here.bmp", 10, 10);
    TPrintImgForm& d = OpenDialog();
    ::DeleteFileW((dir / L"gone.bmp").c_str());
    // gone.bmp was deleted after the dialog listed it, so index 0 still names it.
    d.SrcList.SetItemIndex(0);
    ClickInList(d.SrcList);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"gone.bmp"), std::wstring::npos);
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_FALSE(d.ImagePreview.Visible());
    // The next item shows again.
    d.SrcList.SetItemIndex(1);
    ClickInList(d.SrcList);
    // The failure leaves nothing that stops the next item from being previewed.
    EXPECT_TRUE(d.ImagePreview.Visible());
    EXPECT_EQ(d.ImagePreview.Width(), 10);
}

TEST_F(PrintDialog, TheViewerOpensItInItsListsFolderTheTrayBringsItToTheFrontAndItIsForgottenAfterwards) {
    TVantorelForm& f = Start();
    f.Show();
    WritePicture(L"shown.bmp", 4, 4);
    // Points the Viewer's file list at the test folder, which is where the dialog should open.
    f.SHListView1.SetDirectoryName(dir.Path());
    bool opened = false;
    Names sources;
    std::wstring folder;
    bool isField = false, front = false;
    // The checks below run after BitBtnPrintClick returns, so they run from this timer while the
    // dialog is open. The timer records into locals and closes the dialog with Cancel.
    testsupport::RunLater(50, [&] {
        TPrintImgForm* d = OpenPrintDialog();
        // If no dialog has appeared yet, the callback does nothing and opened stays false.
        if (!d) return;
        opened = true;
        isField = f.FPrintForm == d;
        ::SetForegroundWindow(f.Handle());
        ::SendMessageW(f.Handle(), WM_TRAYNOTIFY, kTrayIconId, WM_MOUSEMOVE);
        // The main form was made foreground just before, so the tray notification itself must
        // bring the dialog to the front.
        front = ::GetForegroundWindow() == d->Handle();
        sources = Items(d->SrcList);
        folder = d->SrcDirectoryListBox.Directory();
        ClickButton(d->CancelBtn);
    });
    f.BitBtnPrintClick();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(isField);
    EXPECT_TRUE(front);
    EXPECT_EQ(sources, Names{L"shown.bmp"});
    EXPECT_EQ(folder + L"\\", dir.Path());
    // FPrintForm pointed at the dialog while it was open and is cleared once it closes.
    EXPECT_EQ(f.FPrintForm, nullptr);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PrintDialog, AStartFolderOutsideTheFileSystemGivesTheCurrentFolder) {
    ::CreateDirectoryW((dir / L"current").c_str(), nullptr);
    WritePicture(L"current\\here.bmp", 4, 4);
    ::SetCurrentDirectoryW((dir / L"current").c_str());
    // What the Viewer's list gives for the desktop or a control panel, and a folder gone.
    for (const std::wstring& start :
         {std::wstring(), std::wstring(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), dir / L"gone\\"}) {
        SCOPED_TRACE(testing::PrintToString(start));
        // Both the dialog's folder and its folder list fall back to the current folder set above,
        // with no message shown.
        TPrintImgForm& d = OpenDialog(start);
        EXPECT_EQ(d.Directory(), dir / L"current");
        EXPECT_EQ(d.SrcDirectoryListBox.Directory(), dir / L"current");
        EXPECT_EQ(Items(d.SrcList), Names{L"here.bmp"});
        EXPECT_TRUE(ShownMessages().empty());
    }
}

// The default printer as the system keeps it for the user.
class DefaultPrinterEntry {
public:
    // Reads the user's Device value into saved_. sizeof(saved_) is the buffer size in bytes, as
    // RegGetValueW expects. had_ is true only when the read succeeds, and only then does the
    // destructor write the value back.
    DefaultPrinterEntry() {
        DWORD size = sizeof(saved_);
        had_ =
            ::RegGetValueW(HKEY_CURRENT_USER, kKey, L"Device", RRF_RT_REG_SZ, nullptr, saved_, &size) == ERROR_SUCCESS;
    }
    ~DefaultPrinterEntry() {
        // The byte count is the string length plus its terminator, at two bytes per wide
        // character.
        if (had_) ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Device", REG_SZ, saved_, (::lstrlenW(saved_) + 1) * 2);
    }
    // Not copyable, so the saved value is restored once, by the one object that read it.
    DefaultPrinterEntry(const DefaultPrinterEntry&) = delete;
    DefaultPrinterEntry& operator=(const DefaultPrinterEntry&) = delete;
    // The deletion lasts until the destructor restores the saved value.
    void Remove() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Device"); }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    wchar_t saved_[1024] = {};
    bool had_ = false;
};

TEST_F(PrintDialog, WithoutAPrinterThePrintButtonSaysSoAndOpensNothing) {
    TVantorelForm& f = Start();
    DefaultPrinterEntry entry;
    entry.Remove();
    // Confirms the removal reached the printer lookup before the button is pressed.
    ASSERT_EQ(ui::TPrinter::DefaultPrinterName(), L"");
    bool opened = false;
    // If a dialog opens anyway, this closes it with Cancel so the test cannot hang, and opened
    // records that it did.
    testsupport::RunLater(50, [&] {
        if (TPrintImgForm* d = OpenPrintDialog()) {
            opened = true;
            d->SetModalResult(ui::mrCancel);
        }
    });
    f.BitBtnPrintClick();
    // Gives the 50 ms timer the chance to fire, since no dialog ran a loop of its own.
    testsupport::PumpFor(100);
    EXPECT_FALSE(opened);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"プリンタがインストールされていません"), std::wstring::npos);
    // One stop-icon message with the no-printer text, and no dialog kept in FPrintForm.
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(f.FPrintForm, nullptr);
}

// A move to a monitor of another scale keeps the lists, shows the picture pixel for pixel,
// measures the labels in the new font and puts the dialog where the system suggests, even
// past the work area's edge: pushed back, it would jump away from the mouse, and cut to fit
// it would come back small. A change of the displays brings it back onto its work area.
TEST_F(PrintDialog, AChangeOfScaleKeepsTheListsThePictureAndTheSystemsPlace) {
    // p10 to p21 all have two digits, so name order is number order, and big.bmp sorts before all
    // of them.
    for (int i = 0; i < 12; ++i) WritePicture(L"p" + std::to_wstring(10 + i) + L".bmp", 8, 8);
    WritePicture(L"big.bmp", 500, 300);
    TPrintImgForm& d = OpenDialog();
    ListForPrinting({L"p10.bmp", L"p11.bmp", L"p12.bmp"});
    const Names printList = Items(d.DstList), sources = Items(d.SrcList);
    d.SrcList.SetItemIndex(0);  // big.bmp
    ClickInList(d.SrcList);
    d.StretchBtnClick();  // actual size
    // At actual size the preview must stay 500 device pixels wide at any scale.
    ASSERT_EQ(d.ImagePreview.Width(), 500);

    const int dpi = ui::WindowDpi(d.Handle());
    RECT home;
    ::GetWindowRect(d.Handle(), &home);
    MONITORINFO monitor{sizeof(monitor)};
    ::GetMonitorInfoW(::MonitorFromWindow(d.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    // The work area of the monitor the dialog starts on; the steps and the later checks measure
    // against it.
    const RECT& area = monitor.rcWork;
    // What the system suggests during a drag between monitors: the size scaled, the place
    // where the mouse takes it, at first half past the edge of this work area.
    struct Step {
        int to;
        LONG left;
    } steps[] = {{dpi * 5 / 4, area.right - 300}, {dpi, home.left}, {dpi * 2 / 3, home.left}, {dpi, home.left}};
    int from = dpi;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << from << " -> " << step.to);
        RECT now;
        ::GetWindowRect(d.Handle(), &now);
        // The suggestion keeps the top, takes the step's left edge and scales width and height by
        // to / from. A 600-pixel width going from 96 to 120 dpi becomes 750. Both halves of wParam
        // then carry the new dpi.
        RECT suggested{step.left, now.top, step.left + ::MulDiv(now.right - now.left, step.to, from),
                       now.top + ::MulDiv(now.bottom - now.top, step.to, from)};
        ::SendMessageW(d.Handle(), WM_DPICHANGED, MAKEWPARAM(step.to, step.to), reinterpret_cast<LPARAM>(&suggested));
        from = step.to;
        EXPECT_EQ(Items(d.DstList), printList);
        EXPECT_EQ(Items(d.SrcList), sources);
        EXPECT_TRUE(d.PrintBtn.Enabled());
        RECT preview;
        ::GetWindowRect(d.ImagePreview.Handle(), &preview);
        // Pixel for pixel at every scale: still 500 x 300 on screen.
        EXPECT_EQ(preview.right - preview.left, 500);
        EXPECT_EQ(preview.bottom - preview.top, 300);
        ::GetWindowRect(d.Handle(), &now);
        // The window must match the suggested rectangle exactly, even where it reaches past the
        // work area.
        EXPECT_TRUE(::EqualRect(&now, &suggested))
            << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        for (ui::TLabel* label : {&d.SrcLabel, &d.DstLabel}) {
            RECT r;
            ::GetWindowRect(label->Handle(), &r);
            // Each label must be at least as wide as its text measured in the font now in use.
            EXPECT_GE(r.right - r.left, ui::TextExtentPixels(label->Handle(), label->Text()).cx);
        }
    }
    RECT back;
    ::GetWindowRect(d.Handle(), &back);
    // MulDiv rounds at each step, so after the round trip the size may differ from the start by a
    // pixel or two.
    EXPECT_NEAR(back.right - back.left, home.right - home.left, 2);
    EXPECT_NEAR(back.bottom - back.top, home.bottom - home.top, 2);

    struct Change {
        const char* name;
        UINT message;
        WPARAM wParam;
    } changes[] = {{"display change", WM_DISPLAYCHANGE, 32}, {"work area change", WM_SETTINGCHANGE, SPI_SETWORKAREA}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Moved by the system past the right edge, as a monitor gone or resized leaves it.
        ::SetWindowPos(d.Handle(), nullptr, area.right - 100, area.top + 10, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(d.Handle(), c.message, c.wParam, 0);
        RECT now;
        ::GetWindowRect(d.Handle(), &now);
        // After either message, the whole window lies inside the work area.
        EXPECT_TRUE(now.left >= area.left && now.top >= area.top && now.right <= area.right &&
                    now.bottom <= area.bottom)
            << now.left << "," << now.top << "," << now.right << "," << now.bottom;
    }
    EXPECT_TRUE(ShownMessages().empty());
}
