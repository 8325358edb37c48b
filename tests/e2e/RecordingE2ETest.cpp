// Recording in Vantorel.exe driven from outside: bitmaps copied by another process become
// a numbered series that goes on across restarts, also after the program was killed.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "imagefile/BmpWriter.h"
#include "imagefile/Png.h"
#include "support/AppProcess.h"
#include "support/ChainViewer.h"
#include "support/TestSupport.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Handles.h"
#include "ui/IniFile.h"
#include "ui/Text.h"
#include "unit/BmpFileParser.h"

using testsupport::AppProcess;
using testsupport::TempFolder;

namespace {

constexpr int kWidth = 40, kHeight = 30;
// A 24-bit file of the picture: headers, then rows of 120 bytes (a multiple of 4).
constexpr size_t kFileSize = 54 + kWidth * 3 * kHeight;

uint32_t ColourOf(int image) { return static_cast<uint32_t>(0x100000 * (image % 16) + 0x000300 * image + 7); }

// The colour as a recorded file holds it.
testbmp::Rgb RgbOf(int image) {
    const uint32_t c = ColourOf(image);
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

ui::TBitmap Picture(int image) {
    ui::TBitmap picture(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) picture.Pixels()[i] = ColourOf(image);
    return picture;
}

class RecordingEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ::CreateDirectoryW(Folder().c_str(), nullptr);
        // BMP at 24 bits into the test's folder, and no hiding when recording starts.
        testsupport::WriteFileBytes(dir / L"Vantorel.INI",
                                    "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(Folder()) +
                                        "\r\nSaveType=0\r\nBitmapBits=6\r\nHide=0\r\n");
        ui::Clipboard().Clear();
    }
    std::wstring Folder() const { return dir / L"Cap\\"; }
    std::wstring File(int number) const {
        wchar_t name[32];
        ::swprintf(name, 32, L"Image_%05d.BMP", number);
        return Folder() + name;
    }

    // Starts the program and switches recording on with its button.
    std::unique_ptr<AppProcess> StartRecording() {
        auto app = std::make_unique<AppProcess>(dir.Path());
        HWND wnd = app->WaitForMainWindow();
        EXPECT_NE(wnd, nullptr);
        // A program still busy starting up may not answer the first asking for its controls.
        HWND button = nullptr;
        testsupport::PumpUntil([&] { return (button = app->FindChild(L"記録開始(&S)")) != nullptr; }, 10000);
        EXPECT_NE(button, nullptr);
        if (!wnd || !button) return app;
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
        EXPECT_NE(app->FindChild(L"記録停止(&S)"), nullptr);
        return app;
    }

    // The file holds the image completely; false if it did not appear in time.
    bool WaitForImage(int number, int image) {
        return testsupport::PumpUntil([&] { return Holds(number, image); }, 10000);
    }
    bool Holds(int number, int image) const {
        std::string bytes = testsupport::ReadFileBytes(File(number));
        if (bytes.size() != kFileSize) return false;
        testbmp::BmpFile bmp = testbmp::ParseBmp(bytes);
        return bmp.bitCount == 24 && bmp.At(0, 0) == RgbOf(image) && bmp.At(kWidth - 1, kHeight - 1) == RgbOf(image);
    }
    // Copies the images one after another, each once the file of the one before is complete.
    void CopyImages(int firstImage, int count, int firstNumber) {
        for (int i = 0; i < count; ++i) {
            ui::Clipboard().SetBitmap(Picture(firstImage + i));
            ASSERT_TRUE(WaitForImage(firstNumber + i, firstImage + i)) << "image " << firstImage + i;
        }
    }
    // The image a complete file holds; nothing for a missing or unfinished one.
    std::optional<int> ImageIn(int number) const {
        for (int image = 0; image < 100; ++image) {
            if (Holds(number, image)) return image;
        }
        return std::nullopt;
    }
    int FileCount() const {
        int count = 0;
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW((Folder() + L"*.BMP").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return 0;
        do ++count;
        while (::FindNextFileW(find, &data));
        ::FindClose(find);
        return count;
    }

    TempFolder dir;
};

}  // namespace

TEST_F(RecordingEndToEnd, AHundredCopiedBitmapsBecomeAHundredConsecutiveFiles) {
    auto app = StartRecording();
    CopyImages(0, 100, 0);
    ASSERT_EQ(app->Close(), 0);
    EXPECT_EQ(FileCount(), 100);
    // None was written over by a later one.
    for (int n = 0; n < 100; ++n) EXPECT_TRUE(Holds(n, n)) << n;
}

TEST_F(RecordingEndToEnd, CopiedPicturesLeaveTheProgramsMemoryFlat) {
    // Under Wine a program that reads another's bitmap in place keeps about twice its pixels
    // for good: sixty of these would add some 140 MB.
    constexpr int kBigWidth = 640, kBigHeight = 480;
    constexpr size_t kBigFileSize = 54 + size_t{kBigWidth} * 3 * kBigHeight;
    auto app = StartRecording();
    ui::UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, app->Id()));
    ASSERT_TRUE(process);
    auto resident = [&] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        EXPECT_TRUE(::K32GetProcessMemoryInfo(process.get(), &counters, sizeof(counters)));
        return counters.WorkingSetSize;
    };
    auto copy = [&](int image) {
        ui::TBitmap picture(kBigWidth, kBigHeight);
        std::fill_n(picture.Pixels(), kBigWidth * kBigHeight, ColourOf(image));
        ui::Clipboard().SetBitmap(picture);
        return testsupport::PumpUntil(
            [&] {
                const std::string bytes = testsupport::ReadFileBytes(File(image));
                return bytes.size() == kBigFileSize &&
                       testbmp::ParseBmp(bytes).At(kBigWidth - 1, kBigHeight - 1) == RgbOf(image);
            },
            10000);
    };
    // The first pictures fill what is made once.
    for (int image = 0; image < 10; ++image) ASSERT_TRUE(copy(image)) << image;
    const size_t warm = resident();
    for (int image = 10; image < 70; ++image) ASSERT_TRUE(copy(image)) << image;
    const size_t after = resident();
    std::printf("resident memory: %zu MB after 10 pictures, %zu MB after 60 more\n", warm >> 20, after >> 20);
    EXPECT_LT(after, warm + (size_t{30} << 20));
    ASSERT_EQ(app->Close(), 0);
}

TEST_F(RecordingEndToEnd, TheNumberingGoesOnAfterAKillAndAfterAClose) {
    auto app = StartRecording();
    CopyImages(0, 5, 0);
    app->Kill();
    app.reset();

    app = StartRecording();
    // The bitmap still on the clipboard is not recorded by switching on.
    testsupport::PumpFor(300);
    EXPECT_FALSE(testsupport::FileExists(File(5)));
    CopyImages(5, 3, 5);
    ASSERT_EQ(app->Close(), 0);

    app = StartRecording();
    CopyImages(8, 2, 8);
    ASSERT_EQ(app->Close(), 0);
    EXPECT_EQ(FileCount(), 10);
    for (int n = 0; n < 10; ++n) EXPECT_TRUE(Holds(n, n)) << n;
}

TEST_F(RecordingEndToEnd, AKillAtAnyInstantMaySkipANumberButNeverOverwritesAFile) {
    // Killed at various moments after an image arrives: before, during or after its file
    // and the settings update.
    const int killDelaysMs[] = {0, 1, 2, 3, 5, 8, 13, 21};
    const int lastNumber = 2 * static_cast<int>(std::size(killDelaysMs)) + 1;
    auto recorded = [&](int image) {
        for (int number = 0; number <= lastNumber; ++number) {
            if (Holds(number, image)) return true;
        }
        return false;
    };
    int image = 0;
    std::vector<int> waitedFor;
    for (int delay : killDelaysMs) {
        SCOPED_TRACE(delay);
        auto app = StartRecording();
        // One image recorded for certain, so the series always moves on.
        ui::Clipboard().SetBitmap(Picture(image));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return recorded(image); }, 10000));
        waitedFor.push_back(image++);
        ui::Clipboard().SetBitmap(Picture(image++));
        ::Sleep(delay);
        app->Kill();
        // The settings survive whole: the folder is still the test's.
        ASSERT_EQ(ui::TIniFile(dir / L"Vantorel.INI").ReadString(L"BITMAPSettings", L"BitmapDirectory", L""), Folder());
    }
    auto app = StartRecording();
    ui::Clipboard().SetBitmap(Picture(image));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return recorded(image); }, 10000));
    waitedFor.push_back(image);
    ASSERT_EQ(app->Close(), 0);

    // Complete files hold images in the order they were copied, none twice, none lost.
    std::vector<int> found;
    for (int number = 0; number <= lastNumber; ++number) {
        if (auto held = ImageIn(number)) found.push_back(*held);
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()) &&
                std::adjacent_find(found.begin(), found.end()) == found.end())
        << testing::PrintToString(found);
    for (int waited : waitedFor) EXPECT_EQ(std::count(found.begin(), found.end(), waited), 1) << "image " << waited;
}

TEST_F(RecordingEndToEnd, AKillWhileALargeImageIsWrittenLeavesNoPartOfItUnderARecordingsName) {
    // 5000 x 4000 at 24 bits: 60 MB, long enough in the writing to be killed in the middle.
    constexpr int kBigWidth = 5000, kBigHeight = 4000;
    constexpr size_t kBigFileSize = 54 + size_t{kBigWidth} * 3 * kBigHeight;
    auto names = [&](const std::wstring& pattern) {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        ui::UniqueFind find(::FindFirstFileW((Folder() + pattern).c_str(), &data));
        if (!find) return found;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(data.cFileName);
        } while (::FindNextFileW(find.get(), &data));
        return found;
    };
    auto app = StartRecording();
    {
        ui::TBitmap big(kBigWidth, kBigHeight);
        std::fill(big.Pixels(), big.Pixels() + size_t{kBigWidth} * kBigHeight, 0x336699u);
        ui::Clipboard().SetBitmap(big);
    }
    // Killed as soon as anything of the image shows in the folder (hidden files included).
    const DWORD start = ::GetTickCount();
    while (names(L"*").empty() && ::GetTickCount() - start < 20000) ::Sleep(1);
    app->Kill();
    app.reset();
    ASSERT_FALSE(names(L"*").empty()) << "the image was not written in time";
    // A recording's name holds a whole image or nothing.
    for (const std::wstring& name : names(L"*.BMP")) {
        EXPECT_EQ(testsupport::ReadFileBytes(Folder() + name).size(), kBigFileSize) << testing::PrintToString(name);
    }
    // What the kill interrupted sits under a hidden temporary name, which no list shows and
    // the next start deletes.
    const std::vector<std::wstring> parts = names(L"*.vantorel-tmp");
    for (const std::wstring& part : parts) {
        EXPECT_TRUE(::GetFileAttributesW((Folder() + part).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    }
    const bool killedMidway = !parts.empty();
    std::printf("killed %s\n", killedMidway ? "while the image was written" : "after the image was whole");
    ui::Clipboard().Clear();  // the large picture goes before the next test
}

namespace {

// Opens each new temporary in the folder the moment it shows and keeps it open for a while,
// without delete sharing, as virus scanners, the search indexer and sync clients do.
class Scanner {
public:
    Scanner(std::wstring folder, DWORD holdMs) : folder_(std::move(folder)), holdMs_(holdMs) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Scanner() {
        stop_ = true;
        thread_.join();
    }
    int Held() const { return held_; }

private:
    struct Hold {
        ui::UniqueFile file;
        DWORD since;
    };
    void Run() {
        std::set<std::wstring> seen;
        std::vector<Hold> holds;
        while (!stop_) {
            WIN32_FIND_DATAW data;
            ui::UniqueFind find(::FindFirstFileW((folder_ + L"*.vantorel-tmp").c_str(), &data));
            if (find) {
                do {
                    if (seen.count(data.cFileName)) continue;
                    ui::UniqueFile file(::CreateFileW((folder_ + data.cFileName).c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                      nullptr));
                    if (!file) continue;
                    seen.insert(data.cFileName);
                    holds.push_back({std::move(file), ::GetTickCount()});
                    ++held_;
                } while (::FindNextFileW(find.get(), &data));
            }
            std::erase_if(holds, [&](const Hold& h) { return ::GetTickCount() - h.since >= holdMs_; });
            ::Sleep(1);
        }
    }

    std::wstring folder_;
    DWORD holdMs_;
    std::atomic<bool> stop_{false};
    std::atomic<int> held_{0};
    std::thread thread_;
};

}  // namespace

TEST_F(RecordingEndToEnd, ANewFileHeldByAScannerCostsNoPicture) {
    // 1024 x 768 at 24 bits: long enough in the writing for the scanner to find it.
    constexpr int kW = 1024, kH = 768;
    constexpr size_t kSize = 54 + size_t{kW} * 3 * kH;
    auto whole = [&](int number, uint32_t colour) {
        std::string bytes = testsupport::ReadFileBytes(File(number));
        if (bytes.size() != kSize) return false;
        testbmp::BmpFile bmp = testbmp::ParseBmp(bytes);
        testbmp::Rgb rgb{static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                         static_cast<int>(colour & 0xFF)};
        return bmp.At(0, 0) == rgb && bmp.At(kW - 1, kH - 1) == rgb;
    };
    auto app = StartRecording();
    Scanner scanner(Folder(), 500);
    for (int i = 0; i < 20; ++i) {
        ui::TBitmap picture(kW, kH);
        std::fill(picture.Pixels(), picture.Pixels() + size_t{kW} * kH, ColourOf(i));
        ui::Clipboard().SetBitmap(picture);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return whole(i, ColourOf(i)); }, 10000)) << "picture " << i;
        EXPECT_EQ(testsupport::VisibleWindowOf(app->Id(), L"#32770"), nullptr) << "a message box at picture " << i;
    }
    const int held = scanner.Held();
    ASSERT_EQ(app->Close(), 0);
    EXPECT_EQ(FileCount(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(whole(i, ColourOf(i))) << i;
    // The scanner really stood in the way; the count varies with timing.
    EXPECT_GT(held, 0);
    std::printf("the scanner held %d of 20 new files\n", held);
    ui::Clipboard().Clear();
}

TEST_F(RecordingEndToEnd, APictureCopiedInAnX11ProgramIsRecordedOnceForEachCopy) {
    auto app = StartRecording();
    const std::wstring picture = dir / L"x11.bmp";
    imagefile::WriteBmpFile(picture, Picture(1), imagefile::BmpFormat::Bits24);
    const auto first = testsupport::CopyInX11Program(picture, L"image/bmp");
    if (!first) GTEST_SKIP() << "needs Wine and xclip";
    ASSERT_TRUE(WaitForImage(0, 1));
    // The bridge announces it twice; a second file would come within this time.
    testsupport::PumpFor(1500);
    EXPECT_EQ(FileCount(), 1);

    // Copying the same picture again is a new copy and a new file.
    const auto second = testsupport::CopyInX11Program(picture, L"image/bmp");
    ASSERT_TRUE(second);
    ASSERT_TRUE(WaitForImage(1, 1));
    testsupport::PumpFor(1500);
    EXPECT_EQ(FileCount(), 2);
    ASSERT_EQ(app->Close(), 0);
    EXPECT_TRUE(first->End());
    EXPECT_TRUE(second->End());
}

TEST_F(RecordingEndToEnd, APngCopiedInAnX11ProgramIsRecordedAsItsOwnBytes) {
    testsupport::WriteFileBytes(dir / L"Vantorel.INI", "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(Folder()) +
                                                           "\r\nSaveType=2\r\nBitmapBits=1\r\nHide=0\r\n");
    auto app = StartRecording();
    const std::vector<uint8_t> encoded = imagefile::EncodePng(Picture(3), imagefile::PngFormat::Rgb24);
    const std::string png(encoded.begin(), encoded.end());
    testsupport::WriteFileBytes(dir / L"x11.png", png);
    const auto copy = testsupport::CopyInX11Program(dir / L"x11.png", L"image/png");
    if (!copy) GTEST_SKIP() << "needs Wine and xclip";
    const std::wstring recorded = Folder() + L"Image_00000.PNG";
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return testsupport::ReadFileBytes(recorded).size() >= png.size(); }, 10000));
    EXPECT_EQ(testsupport::ReadFileBytes(recorded), png);
    ASSERT_EQ(app->Close(), 0);
    EXPECT_TRUE(copy->End());
}

TEST_F(RecordingEndToEnd, MarkedTextAndPicturesFromAnotherProcessAreNeitherKeptNorRecorded) {
    using testsupport::KeepMark;
    testsupport::ChainViewer viewer;  // joined first, so the program passes notices on to it
    auto app = StartRecording();
    // Returns once the program has passed the notice on and finished with the change.
    auto put = [&](const std::function<void()>& write, KeepMark mark) {
        const int draws = viewer.draws;
        testsupport::PutMarked(write, mark);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return viewer.draws > draws; }, 10000));
        DWORD_PTR result = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(app->Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result));
    };
    const KeepMark marks[] = {KeepMark::None, KeepMark::Excluded, KeepMark::HistoryRefused, KeepMark::HistoryAllowed};
    for (int image = 0; image < static_cast<int>(std::size(marks)); ++image) {
        SCOPED_TRACE(image);
        put([&] { ui::Clipboard().SetTextBuf(L"text " + std::to_wstring(image)); }, marks[image]);
        put([&] { ui::Clipboard().SetBitmap(Picture(image)); }, marks[image]);
    }
    ASSERT_TRUE(WaitForImage(1, 3));
    ASSERT_EQ(app->Close(), 0);
    EXPECT_EQ(FileCount(), 2);
    EXPECT_TRUE(Holds(0, 0));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"Vantorel.HIS"), "text 3\r\ntext 0\r\n");
}

namespace {

// The shown picture on the Viewer page: the visible image control of the program.
HWND VisibleImage(HWND main) {
    HWND found = nullptr;
    ::EnumChildWindows(
        main,
        [](HWND wnd, LPARAM lp) -> BOOL {
            wchar_t cls[32] = {};
            ::GetClassNameW(wnd, cls, 32);
            if (std::wstring(cls) != L"TImage" || !::IsWindowVisible(wnd)) return TRUE;
            *reinterpret_cast<HWND*>(lp) = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

TEST_F(RecordingEndToEnd, CtrlAltVShowsTheLastRecordedImageOnTheViewerPage) {
    auto app = StartRecording();
    CopyImages(0, 3, 0);
    testsupport::SendCtrlAltKey('V');
    // The file name field names the last file, and its picture is on the screen.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return app->FindChild(File(2)) != nullptr; }, 10000));
    HWND image = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (image = VisibleImage(app->Window())) != nullptr; }));
    RECT r{};
    ::GetWindowRect(image, &r);
    EXPECT_EQ(r.right - r.left, kWidth);
    EXPECT_EQ(r.bottom - r.top, kHeight);
    uint32_t c = ColourOf(2);
    COLORREF expected = RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        ui::WindowDC screen(nullptr);
        return ::GetPixel(screen.get(), (r.left + r.right) / 2, (r.top + r.bottom) / 2) == expected;
    }));
    // For a person to look at: the whole screen with the page.
    ui::TBitmap shot;
    {
        ui::WindowDC screen(nullptr);
        shot.CopyFrom(screen.get(), 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    }
    imagefile::WriteBmpFile(std::wstring(VANTOREL_BIN_DIR) + L"\\viewer-page.bmp", shot, imagefile::BmpFormat::Bits24);
    ASSERT_EQ(app->Close(), 0);
}
