// A day's use in one run, watching the program's memory and handles: 10,000 clipboard changes
// put by another process (texts, bitmaps and PNG files by turns), recording on for 4,500 of
// them so that 1,000 pictures are written in each type (BMP, JPEG, PNG), and 500 captures
// (rectangle and window by turns) among them. Every 100 events it samples the resident memory,
// the bytes in the heaps and the GDI and USER objects of this process, where the main window
// runs as in the program; it prints them after the warm-up (the first 1,000 events), at the
// peak of the resident memory and at the end.
//   bench_soak [events]          (10000 by default; the other counts scale with it)
//   bench_soak --put             (the other process: puts what its standard input asks for)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VantorelMainForm.h"
#include "bench/Setup.h"
#include "clipboard/BitmapReader.h"
#include "component/CaptureTestSupport.h"
#include "imagefile/Png.h"
#include "support/ResourceCounts.h"
#include "support/TestSupport.h"
#include "ui/Clipboard.h"
#include "ui/FileIO.h"
#include "ui/Handles.h"
#include "ui/PipedProcess.h"
#include "ui/Text.h"

namespace {

enum class Content : char { Text = 'T', Bitmap = 'B', Png = 'P' };

ui::TBitmap Picture(int seed, int width, int height) {
    ui::TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Pixels()[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>((x * 3 + seed * 7) & 0xFF) << 16 | static_cast<uint32_t>((y + seed) & 0xFF) << 8 |
                static_cast<uint32_t>(seed & 0xFF);
    return picture;
}

// The other process: for each request (a kind and a number) puts a new content on the
// clipboard, then answers with one byte.
int RunPutter() {
    bench::StartApplication();
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE), output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    for (;;) {
        char request[8] = {};
        DWORD read = 0;
        if (!::ReadFile(input, request, sizeof(request), &read, nullptr) || read != sizeof(request)) return 0;
        const int seed = std::atoi(request + 1);
        try {
            switch (static_cast<Content>(request[0])) {
                case Content::Text:
                    testsupport::PutTextOnClipboard(L"soak text " + std::to_wstring(seed) +
                                                    std::wstring(seed % 200, L'あ'));
                    break;
                case Content::Bitmap:
                    ui::Clipboard().SetBitmap(Picture(seed, 640, 480));
                    break;
                case Content::Png: {
                    const std::vector<uint8_t> png =
                        imagefile::EncodePng(Picture(seed, 320, 240), imagefile::PngFormat::Rgb24);
                    testsupport::PutPngOnClipboard(std::string(png.begin(), png.end()));
                    break;
                }
            }
        } catch (const std::exception&) {
            // Answered all the same: the clipboard was busy, the change is missed.
        }
        DWORD written = 0;
        const char done = 1;
        if (!::WriteFile(output, &done, 1, &written, nullptr)) return 1;
    }
}

class Putter {
public:
    Putter() {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        child_ = ui::StartPipedProcess(L"\"" + std::wstring(self) + L"\" --put");
    }
    ~Putter() {
        child_.input.reset();
        if (child_.process) ::WaitForSingleObject(child_.process.get(), 5000);
    }
    bool Running() const { return static_cast<bool>(child_.process); }

    // Asks for a new content and keeps the messages flowing (the main window takes the change
    // in as it comes) until the other process has put it.
    bool Put(Content kind, int seed) {
        char request[8] = {};
        std::snprintf(request, sizeof(request), "%c%d", static_cast<char>(kind), seed);
        DWORD written = 0;
        if (!::WriteFile(child_.input.get(), request, sizeof(request), &written, nullptr)) return false;
        bool answered = false;
        testsupport::PumpUntil(
            [&] {
                DWORD available = 0;
                if (!::PeekNamedPipe(child_.output.get(), nullptr, 0, nullptr, &available, nullptr)) return true;
                if (available == 0) return false;
                char done;
                DWORD read = 0;
                answered = ::ReadFile(child_.output.get(), &done, 1, &read, nullptr) && read == 1;
                return true;
            },
            30000);
        // The change's notice is sent to the viewer chain: let it arrive.
        testsupport::PumpFor(1);
        return answered;
    }

private:
    ui::TPipedProcess child_;
};

struct Sample {
    int event;
    size_t residentBytes;  // Wine does not count private bytes; what is resident shows the same growth
    size_t heapBytes;
    long gdiObjects;
    long userObjects;
};

Sample Measure(int event) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    const testsupport::ResourceCounts counts = testsupport::CountResources();
    return {event, counters.WorkingSetSize, counts.heapBytes, counts.gdiObjects, counts.userObjects};
}

void Print(const char* name, const Sample& s) {
    std::printf("%-5s event %6d  resident %7.1f MB  heaps %7.1f MB  GDI %6ld  USER %5ld\n", name, s.event,
                s.residentBytes / 1048576.0, s.heapBytes / 1048576.0, s.gdiObjects, s.userObjects);
}

// A rectangle capture as the user makes it: the overlay, a drag, the release.
void CaptureRectangle(TVantorelForm& form, int i) {
    const POINT from{100 + i % 50, 100}, to{400 + i % 50, 300};
    capturetest::TimedSteps steps(capturetest::RectangleDrag(from, to, {}, capturetest::ReleaseButton()));
    form.CMCaptureRectangleClick();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"--put") return RunPutter();
    if (argc > 1 && std::wstring(argv[1]) == clipboard::kBitmapReaderSwitch) return clipboard::RunBitmapReader();
    const int events = argc > 1 ? std::max(1000, _wtoi(argv[1])) : 10000;
    bench::StartApplication();
    // The program's settings in a folder of their own: recording there, the window not hidden.
    const std::wstring folder = bench::ScratchFolder(L"vantorel-bench-soak");
    const std::wstring records = folder + L"Rec\\";
    ::CreateDirectoryW(records.c_str(), nullptr);
    ui::Application().SetExeName(folder + L"Vantorel.exe");
    const std::string ini = "[BITMAPSettings]\r\nBitmapDirectory=" + ui::ToAnsi(records) +
                            "\r\nHide=0\r\n[TEXTSettings]\r\nTextHistoryCount=1000\r\n";
    ui::WriteWholeFile(folder + L"Vantorel.INI", ini.data(), ini.size());

    Putter putter;
    if (!putter.Running()) {
        std::printf("the other process did not start\n");
        return 1;
    }
    auto form = std::make_unique<TVantorelForm>();
    form->FormCreate();
    form->Show();
    // The helper that reads other programs' bitmaps under Wine is this program too.
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    ui::Application().SetExeName(self);

    const int recordFrom = events / 10, recordTo = recordFrom + events * 45 / 100;
    const int perType = (recordTo - recordFrom) / 3;
    const int captureEvery = 20;
    std::vector<Sample> samples;
    int recorded = 0, captures = 0;
    for (int i = 0; i < events; ++i) {
        if (i == recordFrom || i == recordTo) form->CMFileStartClick();
        if (i >= recordFrom && i < recordTo && (i - recordFrom) % perType == 0) {
            form->ComboBoxType.SetItemIndex(std::min(2, (i - recordFrom) / perType));
            form->ComboBoxTypeChange();
        }
        const int before = form->CSpinEditNo.Value();
        if (i % captureEvery == captureEvery - 1) {
            if (captures++ % 2 == 0)
                CaptureRectangle(*form, i);
            else
                form->CaptureWindow(form->Handle());
        } else {
            const Content kinds[] = {Content::Text, Content::Bitmap, Content::Png};
            if (!putter.Put(kinds[i % 3], i)) {
                std::printf("the other process stopped at event %d\n", i);
                return 1;
            }
        }
        recorded += form->CSpinEditNo.Value() - before;
        if (i % 100 == 99) samples.push_back(Measure(i + 1));
    }
    const Sample& warm = samples[std::min<size_t>(9, samples.size() - 1)];
    const Sample peak = *std::max_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        return a.residentBytes < b.residentBytes;
    });
    std::printf("%d events, %d files recorded, %d captures\n", events, recorded, captures);
    Print("warm", warm);
    Print("peak", peak);
    Print("end", samples.back());
    std::printf("growth after warm-up: %+.1f MB resident, %+.1f MB in heaps, %+ld GDI, %+ld USER objects\n",
                (static_cast<double>(samples.back().residentBytes) - warm.residentBytes) / 1048576.0,
                (static_cast<double>(samples.back().heapBytes) - warm.heapBytes) / 1048576.0,
                samples.back().gdiObjects - warm.gdiObjects, samples.back().userObjects - warm.userObjects);
    form->Release();
    form.reset();
    return 0;
}
