// Vantorel.exe keeps every character over a restart: copied texts in the history, and a
// recording folder and stem that the system code page cannot hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/AppProcess.h"
#include "support/TestSupport.h"
#include "support/TextSamples.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"

using testsupport::AppProcess;
using testsupport::TempFolder;
using Lines = std::vector<std::wstring>;

namespace {

std::wstring TextOf(HWND wnd, UINT lengthMessage, UINT textMessage, WPARAM index) {
    LRESULT length = ::SendMessageW(wnd, lengthMessage, index, 0);
    if (length < 0) return L"<none>";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = ::SendMessageW(wnd, textMessage, textMessage == WM_GETTEXT ? text.size() : index,
                            reinterpret_cast<LPARAM>(text.data()));
    // Trimmed to the length returned, so the terminator is not part of the text; a negative result
    // leaves it empty.
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    return text;
}

// The items of every combo box of the main window, in the order of the window's children.
std::vector<Lines> ComboBoxItems(HWND main) {
    std::vector<HWND> combos;
    ::EnumChildWindows(
        main,
        [](HWND wnd, LPARAM lp) -> BOOL {
            wchar_t cls[32] = {};
            ::GetClassNameW(wnd, cls, 32);
            // Class names are compared without regard to case.
            if (::CompareStringOrdinal(cls, -1, L"ComboBox", -1, TRUE) == CSTR_EQUAL)
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&combos));
    std::vector<Lines> lists;
    for (HWND combo : combos) {
        Lines items;
        LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) items.push_back(TextOf(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i));
        lists.push_back(std::move(items));
    }
    return lists;
}

// True when some combo box holds exactly these entries in this order.
bool HistoryIs(HWND main, const Lines& entries) {
    auto lists = ComboBoxItems(main);
    return std::find(lists.begin(), lists.end(), entries) != lists.end();
}

void SetText(HWND control, const std::wstring& text) {
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

TEST(EveryCharacter, CopiedTextsAndARecordingFolderAndStemSurviveARestart) {
    TempFolder dir;
    testsupport::WriteFileBytes(dir / L"Vantorel.INI",
                                "[TEXTSettings]\r\nTextHistoryCount=20\r\n"
                                "[BITMAPSettings]\r\nSaveType=0\r\nBitmapBits=6\r\nHide=0\r\n");
    // Folder and stem hold characters that code page 932 cannot hold.
    const std::wstring folder = dir / L"rec-Zoë-简-😀\\", stem = L"名-Ωμέγα-😀_";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    // Cleared so that no earlier clipboard text enters the history.
    ui::Clipboard().Clear();
    Lines history;
    {
        AppProcess app(dir.Path());
        HWND wnd = app.WaitForMainWindow();
        ASSERT_NE(wnd, nullptr);
        for (const auto& sample : testsupport::TextSamples()) {
            ui::Clipboard().SetTextBuf(sample.text);
            // The newest copy goes first, so the expected list grows at its front.
            history.insert(history.begin(), sample.text);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return HistoryIs(wnd, history); })) << sample.name;
        }
        // The edits are found by their default texts, the recording folder and the stem.
        HWND folderEdit = app.FindChild(dir / L"BITMAP\\"), stemEdit = app.FindChild(L"Image_");
        ASSERT_TRUE(folderEdit && stemEdit);
        SetText(folderEdit, folder);
        SetText(stemEdit, stem);
        // Closing the program is what writes the history and the settings.
        ASSERT_EQ(app.Close(), 0);
    }
    // Code page 932 lacks some of the characters: both files are in Unicode now.
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"Vantorel.HIS").substr(0, 3), "\xEF\xBB\xBF");
    // The history starts with a UTF-8 byte order mark, the settings with a UTF-16 little-endian
    // one.
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"Vantorel.INI").substr(0, 2), "\xFF\xFE");

    // Cleared again so that after the restart the history can come only from the file.
    ui::Clipboard().Clear();
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(HistoryIs(wnd, history)) << testing::PrintToString(ComboBoxItems(wnd));
    EXPECT_NE(app.FindChild(folder), nullptr);
    EXPECT_NE(app.FindChild(stem), nullptr);

    HWND start = app.FindChild(L"記録開始(&S)");
    ASSERT_NE(start, nullptr);
    ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(start), BN_CLICKED), reinterpret_cast<LPARAM>(start));
    // Written as 24 bits: 40 pixels make 120 bytes a row, already a multiple of four, so rows need
    // no padding.
    ui::Clipboard().SetBitmap(ui::TBitmap(40, 30));
    // 24 bits: headers, then 30 rows of 120 bytes.
    const std::wstring image = folder + stem + L"00000.BMP";
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return testsupport::ReadFileBytes(image).size() == 54 + 120 * 30; }, 10000));
    ASSERT_EQ(app.Close(), 0);
}
