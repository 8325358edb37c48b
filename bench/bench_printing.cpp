// Time to print 20 pictures of 1920 x 1080 from the print dialog, from the print button to
// the PDF on disk, as a ratio to a bare StartDoc/StretchDIBits/EndDoc loop that puts the
// same pictures, already in memory, at the same places on the same printer.
//   bench_printing [repetitions]
// Needs the PDF printer of scripts/bench.sh; the tests' support finds its output folder.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench/Setup.h"
#include "bench/Timing.h"
#include "imagefile/BmpWriter.h"
#include "printing/VantorelPrintImgForm.h"
#include "support/PdfPrinter.h"
#include "ui/Application.h"
#include "ui/FileIO.h"
#include "ui/Printer.h"

namespace {

constexpr int kPictures = 20;
constexpr int kWidth = 1920, kHeight = 1080;

ui::TBitmap Picture(int seed) {
    ui::TBitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * kWidth;
        for (int x = 0; x < kWidth; ++x) {
            uint32_t r = (x * 255 / kWidth + seed * 13) & 255, g = y * 255 / kHeight, b = (x ^ y ^ seed) & 255;
            row[x] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

// A PDF is whole once its end-of-file mark is written.
bool Finished(const std::wstring& pdf) {
    ui::UniqueFile file(::CreateFileW(pdf.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 16) return false;
    char tail[16];
    DWORD read = 0;
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - sizeof(tail);
    ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN);
    ::ReadFile(file.get(), tail, sizeof(tail), &read, nullptr);
    return std::string(tail, read).find("%%EOF") != std::string::npos;
}

void WaitForNewPdf(const std::set<std::wstring>& before) {
    for (;;) {
        for (const std::wstring& file : testsupport::PdfFiles()) {
            if (!before.count(file) && Finished(file)) return;
        }
        ::Sleep(5);
    }
}

// The bare loop: two pictures a page at the page width less 200 dots, as the dialog places
// pictures wider than that.
void BareLoop(const std::vector<ui::TBitmap>& pictures) {
    ui::TPrinter printer;
    HDC dc = printer.Handle();
    DOCINFOW info{sizeof(info)};
    info.lpszDocName = L"Bare";
    ::StartDocW(dc, &info);
    const int width = printer.PageWidth() - 200, height = kHeight * width / kWidth;
    int y = 100;
    ::StartPage(dc);
    for (const ui::TBitmap& picture : pictures) {
        if (y + height > printer.PageHeight() - 200) {
            ::EndPage(dc);
            ::StartPage(dc);
            y = 100;
        }
        BITMAPINFO bits = ui::TopDownInfo32(kWidth, kHeight);
        ::StretchDIBits(dc, 100, y, width, height, 0, 0, kWidth, kHeight, picture.Pixels(), &bits, DIB_RGB_COLORS,
                        SRCCOPY);
        y += (kHeight + 10) * width / kWidth;
    }
    ::EndPage(dc);
    ::EndDoc(dc);
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::StartApplication();
    if (testsupport::PdfFolder().empty() || ui::TPrinter::DefaultPrinterName().empty()) {
        std::printf("bench_printing: no PDF printer (run scripts/bench.sh)\n");
        return 1;
    }

    const std::wstring folder = bench::ScratchFolder(L"vantorel-bench-printing");
    std::vector<ui::TBitmap> pictures;
    std::vector<std::wstring> files;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(Picture(i));
        wchar_t name[32];
        std::swprintf(name, 32, L"picture%02d.BMP", i);
        files.push_back(folder + name);
        imagefile::WriteBmpFile(files.back(), pictures.back(), imagefile::BmpFormat::Bits24);
    }

    double dialog = bench::MedianMilliseconds(repetitions, [&] {
        TPrintImgForm form(nullptr);
        form.SetStartDirectory(folder);
        form.IncAllBtnClick();
        auto before = testsupport::PdfFiles();
        form.PrintBtnClick();
        WaitForNewPdf(before);
    });
    double bare = bench::MedianMilliseconds(repetitions, [&] {
        auto before = testsupport::PdfFiles();
        BareLoop(pictures);
        WaitForNewPdf(before);
    });
    std::printf("%-34s %10s %10s %7s\n", "20 pictures 1920x1080 to PDF", "dialog ms", "bare ms", "ratio");
    std::printf("%-34s %10.0f %10.0f %7.2f\n", "print button to PDF on disk", dialog, bare, dialog / bare);
    for (const std::wstring& file : files) ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
