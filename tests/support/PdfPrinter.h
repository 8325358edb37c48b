#pragma once
// The PDF printer of the test run (CUPS with cups-pdf, set up by the scripts) and reading
// its PDFs back with poppler's Unix tools.
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// Where finished jobs land (the scripts' VANTOREL_PDF_DIR); empty when no PDF printer is
// set up for this run.
std::wstring PdfFolder();
std::set<std::wstring> PdfFiles();

struct PdfInfo {
    std::string title;
    int pages = 0;
};
PdfInfo ReadPdfInfo(const std::wstring& pdf);

// The first PDF of the folder that was not among `before` and carries the title; empty
// when none came within the time.
std::wstring WaitForNewPdf(const std::set<std::wstring>& before, const std::string& title, int timeoutMs = 15000);

// One page rendered at 300 dpi: one pixel for each dot of a 300-dpi printer.
struct PageRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top
    COLORREF Pixel(int x, int y) const;
};
PageRaster RenderPdfPage(const std::wstring& pdf, int page);

// The smallest rectangle holding every pixel within the tolerance of the colour in each
// channel; empty (all zero) when there is none.
RECT FindColour(const PageRaster& page, COLORREF colour, int tolerance = 24);

}  // namespace testsupport
