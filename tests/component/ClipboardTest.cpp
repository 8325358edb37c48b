/*
 * Tests how the main form takes in clipboard changes as a viewer in the clipboard chain. Covered
 * are passing chain messages on, keeping a history of texts in ComboBoxClipboardText, showing
 * bitmaps and PNGs in ImageCurrent, recording files after CMFileStartClick, and refusing content
 * marked as private. ChainViewer joins the chain before the form starts, so it is the form's next
 * viewer and counts what the form forwards. CopyTextFromAnotherThread acts as another program
 * copying from its own thread. OnAnotherThread keeps this thread answering sent messages
 * meanwhile, and hooks on the form let a test act at a chosen moment inside the form's handling.
 */
#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "imagefile/Png.h"
#include "support/ChainViewer.h"
#include "support/MainFormFixture.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"

using testsupport::ChainViewer;
using testsupport::PutPngOnClipboard;
using testsupport::PutTextOnClipboard;

namespace {

// Items in list order, newest first as the tests show.
std::vector<std::wstring> History(TVantorelForm& f) {
    std::vector<std::wstring> items;
    for (int i = 0; i < f.ComboBoxClipboardText.Count(); ++i) items.push_back(f.ComboBoxClipboardText.Item(i));
    return items;
}

std::string Bytes(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

// Each pixel comes from its coordinates; for example, (1, 1) gives 7 + 3328 = 3335. Sizes are
// chosen per test to tell pictures apart.
ui::TBitmap Pattern(int width, int height) {
    ui::TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.Pixels()[y * width + x] = static_cast<uint32_t>(x * 7 + y * 13 * 256);
    return bitmap;
}

// What another program does when it copies text, from a thread of its own: `attempts` tries
// at the clipboard, 10 ms apart. A password manager marks what it copies. True when the text
// was put on the clipboard.
bool CopyTextFromAnotherThread(const std::wstring& text, bool marked, int attempts) {
    // A message-only window owns the clipboard while this thread has it open.
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    bool opened = false;
    // OpenClipboard fails while another window holds the clipboard open, so it is retried: 10
    // attempts wait up to 90 ms, and 1 attempt tries once without sleeping.
    for (int attempt = 0; attempt < attempts && !opened; ++attempt) {
        if (attempt > 0) ::Sleep(10);
        opened = ::OpenClipboard(owner) != FALSE;
    }
    if (opened) {
        ::EmptyClipboard();
        auto put = [](UINT format, const void* data, size_t size) {
            HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, size);
            std::memcpy(::GlobalLock(mem), data, size);
            ::GlobalUnlock(mem);
            // When SetClipboardData succeeds, the system owns the memory; only on failure is it
            // freed here.
            if (!::SetClipboardData(format, mem)) ::GlobalFree(mem);
        };
        // The size includes the terminating null.
        put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        const DWORD one = 1;
        // The mark is a DWORD of 1 under this registered format, put beside the text in the same
        // opening.
        if (marked) put(::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"), &one, sizeof(one));
        ::CloseClipboard();
    }
    ::DestroyWindow(owner);
    // Reports only whether the clipboard was opened, not whether the data was set.
    return opened;
}

bool PutMarkedTextFromAnotherThread(const std::wstring& text) { return CopyTextFromAnotherThread(text, true, 10); }

// Runs the work on another thread; meanwhile this one handles the messages sent to it (a
// clipboard notice among them), as a window waiting on the system would.
void OnAnotherThread(const std::function<void()>& work) {
    // done is written on the worker and read here, hence atomic.
    std::atomic<bool> done = false;
    std::thread thread([&] {
        work();
        done = true;
    });
    // Wakes every 5 ms at most, or when a message is sent to this thread. PeekMessageW with
    // PM_QS_SENDMESSAGE delivers sent messages, while posted ones stay queued for a later pump.
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread.join();
}

}  // namespace

using Clipboard = MainFormFixture;

TEST_F(Clipboard, ChainNoticesAboutTheNextViewerAreTakenInOthersPassedOn) {
    ChainViewer viewer;
    TVantorelForm& f = Start();
    // The viewer joined first, so the form's next viewer is the viewer.
    ASSERT_EQ(f.FNextClipboardViewer, viewer.Handle());

    // These handles name no window; the form only compares them and forwards them to its next
    // viewer.
    HWND other = reinterpret_cast<HWND>(0x1234), after = reinterpret_cast<HWND>(0x5678);
    ::SendMessageW(f.Handle(), WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(after));
    // wParam is not the form's next viewer, so the notice goes on unchanged and the next viewer
    // stays.
    ASSERT_EQ(viewer.chainNotices.size(), 1u);
    EXPECT_EQ(viewer.chainNotices[0].first, reinterpret_cast<WPARAM>(other));
    EXPECT_EQ(viewer.chainNotices[0].second, reinterpret_cast<LPARAM>(after));
    EXPECT_EQ(f.FNextClipboardViewer, viewer.Handle());

    ::SendMessageW(f.Handle(), WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(viewer.Handle()),
                   reinterpret_cast<LPARAM>(after));
    EXPECT_EQ(viewer.chainNotices.size(), 1u);  // not passed on
    // Removing the next viewer itself makes lParam the new next viewer.
    EXPECT_EQ(f.FNextClipboardViewer, after);
    f.FNextClipboardViewer = viewer.Handle();  // let the form leave the chain cleanly
}

TEST_F(Clipboard, TheNextViewerHearsOfAChangeBeforeThisWindowReadsTheClipboard) {
    TVantorelForm* seen = nullptr;
    // If the viewer is never told of the change, the value stays 99 and the check fails.
    size_t historyWhenNotified = 99;
    ChainViewer viewer([&] {
        // seen is null during Start, so notices during start-up record nothing.
        if (seen) historyWhenNotified = History(*seen).size();
    });
    seen = &Start();
    int drawsBefore = viewer.draws;
    PutTextOnClipboard(L"first");
    EXPECT_EQ(viewer.draws, drawsBefore + 1);
    // Zero shows the form forwarded WM_DRAWCLIPBOARD before adding the text to its history.
    EXPECT_EQ(historyWhenNotified, 0u);
    EXPECT_EQ(History(*seen), std::vector<std::wstring>{L"first"});
}

TEST_F(Clipboard, ASecondNoticeForTheSameChangeIsPassedOnButNotTakenInAgain) {
    ChainViewer viewer;
    TVantorelForm& f = Start();
    ::CreateDirectoryW((dir / L"Cap").c_str(), nullptr);
    f.EditFolder.SetText(dir / L"Cap\\");
    // Recording into dir\Cap: each bitmap taken in becomes a numbered file there.
    f.CMFileStartClick();
    PutTextOnClipboard(L"once");
    ui::Clipboard().SetBitmap(Pattern(8, 8));
    // WM_DRAWCLIPBOARD is sent by hand with nothing new on the clipboard.
    int drawsBefore = viewer.draws;
    ::SendMessageW(f.Handle(), WM_DRAWCLIPBOARD, 0, 0);
    EXPECT_EQ(viewer.draws, drawsBefore + 1);
    EXPECT_EQ(History(f), std::vector<std::wstring>{L"once"});
    EXPECT_EQ(f.CSpinEditNo.Value(), 1);  // one file for the one bitmap
    // The repeated notice wrote no second file, so number 1 is still free.
    EXPECT_FALSE(testsupport::FileExists(dir / L"Cap\\Image_00001.BMP"));

    // The same picture copied again is a new change, and a new file.
    ui::Clipboard().SetBitmap(Pattern(8, 8));
    EXPECT_TRUE(testsupport::FileExists(dir / L"Cap\\Image_00001.BMP"));
}

TEST_F(Clipboard, TextsGoOnTopEqualTextsStayAndTheLimitTrimsOnlyAtTheNextText) {
    TVantorelForm& f = Start();
    // With the limit as started, a falls off the end, while the second b is kept beside the first.
    for (const wchar_t* text : {L"a", L"b", L"b", L"c", L"d", L"e"}) PutTextOnClipboard(text);
    EXPECT_EQ(History(f), (std::vector<std::wstring>{L"e", L"d", L"c", L"b", L"b"}));
    EXPECT_EQ(f.ComboBoxClipboardText.ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxClipboardText.Text(), L"e");
    EXPECT_EQ(f.FClipboardText, L"e");

    f.CSpinEditMaxRows.SetValue(6);
    // With room for six, f makes six entries without any trimming.
    PutTextOnClipboard(L"f");
    EXPECT_EQ(History(f).size(), 6u);
    f.CSpinEditMaxRows.SetValue(5);
    EXPECT_EQ(History(f).size(), 6u);  // lowering the limit alone trims nothing
    PutTextOnClipboard(L"");
    // The next text, even an empty one, is added, and then the list is trimmed to the new limit of
    // 5.
    EXPECT_EQ(History(f), (std::vector<std::wstring>{L"", L"f", L"e", L"d", L"c"}));
}

TEST_F(Clipboard, TextWinsOverABitmapOfferedWithIt) {
    TVantorelForm& f = Start();
    {
        // Text and bitmap are put during one opening, so the form sees a single change holding
        // both.
        ui::ClipboardScope scope;
        ui::Clipboard().SetTextBuf(L"both");
        ui::Clipboard().SetBitmap(Pattern(8, 8));
    }
    EXPECT_EQ(History(f), std::vector<std::wstring>{L"both"});
    EXPECT_TRUE(f.ImageCurrent.Picture().Empty());
}

TEST_F(Clipboard, ABitmapIsShownAtItsSizeAndLaterTextLeavesIt) {
    TVantorelForm& f = Start();
    // A size that no other picture in the test has.
    ui::TBitmap source = Pattern(37, 21);
    ui::Clipboard().SetBitmap(source);
    ASSERT_EQ(f.ImageCurrent.Picture().Width(), 37);
    EXPECT_EQ(f.ImageCurrent.Picture().Height(), 21);
    // Pixel for pixel at any scale.
    EXPECT_EQ(f.ImageCurrent.PixelBounds().right - f.ImageCurrent.PixelBounds().left, 37);
    EXPECT_EQ(f.ImageCurrent.Picture().Pixel(36, 20), source.Pixel(36, 20));
    PutTextOnClipboard(L"later");
    // Text arriving later leaves the 37-pixel-wide picture in place.
    EXPECT_EQ(f.ImageCurrent.Picture().Width(), 37);
}

TEST_F(Clipboard, ClearingTheImageEmptiesABitmapClipboardButLeavesText) {
    TVantorelForm& f = Start();
    ui::Clipboard().SetBitmap(Pattern(4, 4));
    f.CMEditClearImageClick();
    EXPECT_TRUE(f.ImageCurrent.Picture().Empty());
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));

    ui::Clipboard().SetBitmap(Pattern(4, 4));
    // Text put after the bitmap replaces it on the clipboard, so this clearing must leave the
    // clipboard alone.
    PutTextOnClipboard(L"keep me");
    f.CMEditClearImageClick();
    EXPECT_TRUE(f.ImageCurrent.Picture().Empty());
    EXPECT_EQ(ui::Clipboard().AsText(), L"keep me");
}

TEST_F(Clipboard, DegenerateBitmapsNeitherStopTheWatchingNorShowAnError) {
    TVantorelForm& f = Start();
    {
        ui::ClipboardScope scope;
        ::EmptyClipboard();
        // A size of 0 x 0 gives the stock bitmap, which the clipboard must not own; 1 x 1
        // monochrome is the smallest real one.
        ::SetClipboardData(CF_BITMAP, ::CreateBitmap(1, 1, 1, 1, nullptr));
    }
    // A later change is still taken in after the 1 x 1 bitmap.
    PutTextOnClipboard(L"still watching");
    EXPECT_EQ(f.FClipboardText, L"still watching");
    // The odd bitmap raised no message box.
    EXPECT_TRUE(testsupport::ShownMessages().empty());
}

TEST_F(Clipboard, MarkedContentIsPassedOnButNeitherShownKeptNorRecorded) {
    using testsupport::KeepMark;
    ChainViewer viewer;
    TVantorelForm& f = Start();
    ::CreateDirectoryW((dir / L"Cap").c_str(), nullptr);
    f.EditFolder.SetText(dir / L"Cap\\");
    f.CMFileStartClick();
    // Each mark, with whether the form keeps content carrying it.
    const struct {
        KeepMark mark;
        bool kept;
    } cases[] = {{KeepMark::None, true},
                 {KeepMark::Excluded, false},
                 {KeepMark::HistoryRefused, false},
                 {KeepMark::HistoryAllowed, true}};
    // Numbers each text and sets each bitmap's width; it grows every round, so no value repeats.
    int size = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mark));
        // Snapshots taken before the marked puts and compared with the state after them.
        const std::vector<std::wstring> history = History(f);
        const int draws = viewer.draws, nextFile = f.CSpinEditNo.Value(), shownWidth = f.ImageCurrent.Picture().Width();
        const std::wstring text = L"text " + std::to_wstring(size);
        testsupport::PutMarked([&] { ui::Clipboard().SetTextBuf(text); }, c.mark);
        EXPECT_EQ(History(f).size(), history.size() + (c.kept ? 1 : 0));
        EXPECT_EQ(!History(f).empty() && History(f).front() == text, c.kept);
        EXPECT_EQ(f.FClipboardText == text, c.kept);

        ++size;  // each picture of its own width, to tell which one is shown
        testsupport::PutMarked([&] { ui::Clipboard().SetBitmap(Pattern(size, 4)); }, c.mark);
        EXPECT_EQ(f.ImageCurrent.Picture().Width(), c.kept ? size : shownWidth);
        EXPECT_EQ(f.CSpinEditNo.Value(), nextFile + (c.kept ? 1 : 0));
        // Both changes reach the next viewer, whatever the mark.
        EXPECT_EQ(viewer.draws, draws + 2);
    }
}

TEST_F(Clipboard, MarkedContentArrivingBetweenTheMarkCheckAndTheReadIsNeverTaken) {
    TVantorelForm& f = Start();
    // Starts true, so the check fails if the other thread never got to try.
    bool replaced = true;
    int checks = 0;
    // The form calls this after checking the marks and before reading the content.
    f.OnClipboardMarksChecked = [&] {
        // The plain text's marks were just found absent: a password manager copies now.
        if (++checks == 1) OnAnotherThread([&] { replaced = PutMarkedTextFromAnotherThread(L"secret"); });
    };
    PutTextOnClipboard(L"plain");
    f.OnClipboardMarksChecked = nullptr;
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(replaced) << "the clipboard was open for the whole look at it";
    EXPECT_EQ(History(f), std::vector<std::wstring>{L"plain"});
    EXPECT_EQ(f.FClipboardText, L"plain");

    // Once the look is over, the password manager gets the clipboard, and its mark holds.
    ASSERT_TRUE(PutMarkedTextFromAnotherThread(L"secret"));
    // Lets the notice of the marked copy arrive and be handled.
    testsupport::PumpFor(50);
    EXPECT_EQ(History(f), std::vector<std::wstring>{L"plain"});
}

TEST_F(Clipboard, AnotherProgramCopiesAtItsFirstTryWhileACopiedPngIsDecoded) {
    TVantorelForm& f = Start();
    // A 3840 x 2160 picture, large enough that decoding takes a while.
    const ui::TBitmap source = Pattern(3840, 2160);
    const std::string png = Bytes(imagefile::EncodePng(source, imagefile::PngFormat::Rgb24));
    int decodes = 0;
    bool copied = false;
    f.OnClipboardPngDecoding = [&] {
        // A single try succeeds only if the form closed the clipboard before decoding.
        if (++decodes == 1) OnAnotherThread([&] { copied = CopyTextFromAnotherThread(L"meanwhile", false, 1); });
    };
    PutPngOnClipboard(png);
    f.OnClipboardPngDecoding = nullptr;
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(copied) << "the clipboard was held while the picture was decoded";
    ASSERT_EQ(f.ImageCurrent.Picture().Width(), 3840);
    ASSERT_EQ(f.ImageCurrent.Picture().Height(), 2160);
    // Rgb24 has no alpha, so only the low 24 bits of the source survive.
    EXPECT_EQ(f.ImageCurrent.Picture().Pixel(3000, 2000), source.Pixel(3000, 2000) & 0xFFFFFF);
    // The PNG's bytes are kept as they came.
    EXPECT_EQ(f.FClipboardPng.size(), png.size());
    // The copy made meanwhile is taken in once the picture is (the system tells of it when
    // this thread next looks at its messages).
    testsupport::PumpUntil([&] { return !History(f).empty(); });
    EXPECT_EQ(History(f), std::vector<std::wstring>{L"meanwhile"});
}

TEST_F(Clipboard, APngThatIsTooLongOrDoesNotDecodeGivesWayToTheBitmapBesideIt) {
    TVantorelForm& f = Start();
    const std::string good = Bytes(imagefile::EncodePng(Pattern(9, 5), imagefile::PngFormat::Rgb24));
    std::string damaged = good;
    damaged[damaged.find("IDAT") + 4] = 0;  // no zlib stream
    // A picture of 9 x 5 pixels cannot honestly take 20 MB: refused before a byte is copied.
    const std::string chunkHead{0, 0x40, 0, 0, 'z', 'z', 'Z', 'z'};  // 4 MB of a private chunk
    // The 8-byte signature plus the 25-byte IHDR chunk; the big chunks go in right after IHDR.
    std::string overlong = good.substr(0, 33);
    // Each chunk is the 8-byte head, 4 MB of zeros and four bytes in the CRC's place; five of them
    // make 20 MB.
    for (int i = 0; i < 5; ++i) overlong += chunkHead + std::string(size_t{4} << 20, '\0') + "crc!";
    overlong += good.substr(33);
    const struct {
        const char* name;
        const std::string& png;
        bool withBitmap;
        int shownWidth;  // 9 the PNG's picture, 7 the bitmap's, 0 nothing new
    } cases[] = {{"good", good, true, 9},
                 {"damaged", damaged, true, 7},
                 {"damaged alone", damaged, false, 0},
                 {"overlong", overlong, true, 7},
                 {"overlong alone", overlong, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no picture and no kept PNG, so a result left over from an earlier
        // case cannot pass.
        f.ImageCurrent.Picture().Clear();
        f.FClipboardPng.clear();
        {
            // One opening holds both formats, so one change notice covers them.
            ui::ClipboardScope open;
            PutPngOnClipboard(c.png);
            if (c.withBitmap) ui::Clipboard().SetBitmap(Pattern(7, 3));
        }
        EXPECT_EQ(f.ImageCurrent.Picture().Width(), c.shownWidth);
        // The PNG's bytes are kept only when its picture was shown.
        EXPECT_EQ(f.FClipboardPng.size(), c.shownWidth == 9 ? good.size() : 0u);
    }
}
