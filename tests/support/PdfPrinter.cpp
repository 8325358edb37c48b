/*
 * Finds the PDF printer's output folder from the environment, lists and polls its PDFs, and reads
 * them back by running poppler's pdfinfo and pdftoppm through RunUnixScript on Unix paths. A page
 * comes back as a raw RGB raster that FindColour scans for the bounding box of one colour. The
 * readers return an empty or zero result on failure.
 */
#include "support/PdfPrinter.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "support/TestSupport.h"
#include "ui/Handles.h"

namespace testsupport {

namespace {

// A Unix path as Wine's drive Z: shows it.
std::wstring FromUnixPath(const std::string& path) {
    // For example "/tmp/pdf" becomes "Z:\tmp\pdf".
    std::wstring windows = L"Z:" + FromUtf8(path);
    for (wchar_t& c : windows) {
        if (c == L'/') c = L'\\';
    }
    return windows;
}

std::string FieldOf(const std::string& info, const std::string& key) {
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key + ":", 0) != 0) continue;
        // For the line "Pages:          2" and key "Pages" this skips the spaces after the colon
        // and returns "2"; the key must start the line, so one found further in does not match.
        size_t value = line.find_first_not_of(' ', key.size() + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

}  // namespace

std::wstring PdfFolder() {
    const char* folder = std::getenv("VANTOREL_PDF_DIR");
    // An unset and an empty variable both mean no printer; the trailing backslash lets callers
    // append a file name directly.
    return folder && *folder ? FromUnixPath(folder) + L"\\" : std::wstring();
}

std::set<std::wstring> PdfFiles() {
    std::set<std::wstring> files;
    const std::wstring folder = PdfFolder();
    if (folder.empty()) return files;
    WIN32_FIND_DATAW found;
    ui::UniqueFind find(::FindFirstFileW((folder + L"*.pdf").c_str(), &found));
    // A missing folder or no PDF in it gives an empty set.
    if (!find) return files;
    do {
        files.insert(folder + found.cFileName);
    } while (::FindNextFileW(find.get(), &found));
    return files;
}

PdfInfo ReadPdfInfo(const std::wstring& pdf) {
    std::string out;
    PdfInfo info;
    if (!RunUnixScript("pdfinfo " + ShellQuoted(UnixPath(pdf)), out)) return info;
    info.title = FieldOf(out, "Title");
    // A missing or unreadable field leaves zero pages.
    info.pages = std::atoi(FieldOf(out, "Pages").c_str());
    return info;
}

std::wstring WaitForNewPdf(const std::set<std::wstring>& before, const std::string& title, int timeoutMs) {
    std::set<std::wstring> looked;
    // Polls every 100 ms, so the default 15000 ms allows up to 151 passes.
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        for (const std::wstring& file : PdfFiles()) {
            if (before.count(file) || looked.count(file)) continue;
            PdfInfo info = ReadPdfInfo(file);
            // A file still being written has no readable page count yet: look again later.
            if (info.pages == 0) continue;
            // Only files with a page count are remembered, so one with another title is read once,
            // while a half-written one is read again on the next pass.
            looked.insert(file);
            if (info.title == title) return file;
        }
        ::Sleep(100);
    }
    return {};
}

COLORREF PageRaster::Pixel(int x, int y) const {
    // Three bytes a pixel, row after row: pixel (2, 1) of a page 10 wide starts at byte (1 * 10 +
    // 2) * 3 = 36.
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

PageRaster RenderPdfPage(const std::wstring& pdf, int page) {
    PageRaster raster;
    TempFolder work;
    const std::string prefix = UnixPath(work.Path()) + "page";
    const std::string n = std::to_string(page);
    std::string out;
    if (!RunUnixScript("pdftoppm -r 300 -f " + n + " -l " + n + " -singlefile " + ShellQuoted(UnixPath(pdf)) + " " +
                           ShellQuoted(prefix),
                       out))
        return raster;
    // With -singlefile pdftoppm writes the prefix plus ".ppm", with no page number added.
    std::string bytes = ReadFileBytes(work / L"page.ppm");
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    header >> magic >> raster.width >> raster.height >> maxValue;
    // Only binary 8-bit RGB is read; anything else gives an empty raster.
    if (magic != "P6" || maxValue != 255) return {};
    size_t start = static_cast<size_t>(header.tellg()) + 1;  // one white-space character ends the header
    size_t size = static_cast<size_t>(raster.width) * raster.height * 3;
    if (bytes.size() < start + size) return {};
    raster.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
    return raster;
}

RECT FindColour(const PageRaster& page, COLORREF colour, int tolerance) {
    // Starts inverted so the first matching pixel sets all four sides.
    RECT box{page.width, page.height, -1, -1};
    auto within = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    for (int y = 0; y < page.height; ++y) {
        const uint8_t* row = &page.rgb[static_cast<size_t>(y) * page.width * 3];
        for (int x = 0; x < page.width; ++x) {
            const uint8_t* p = row + x * 3;
            if (!within(p[0], GetRValue(colour)) || !within(p[1], GetGValue(colour)) ||
                !within(p[2], GetBValue(colour)))
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    // No match leaves right at -1; a single matching pixel at (5, 7) gives (5, 7)-(6, 8), right
    // and bottom exclusive.
    return box.right < 0 ? RECT{} : box;
}

}  // namespace testsupport
