// Printing the print list to the test run's PDF printer, and reading the PDF back: where
// each picture lands, how large, on which page, and what a failed run leaves behind.
#include <windows.h>

#include "PrintFixture.h"
#include "support/PdfPrinter.h"
#include "support/TestSupport.h"
#include "ui/Handles.h"
#include "ui/Printer.h"
#include "ui/Screen.h"

using testsupport::FindColour;
using testsupport::PdfFiles;
using testsupport::RenderPdfPage;
using testsupport::ShownMessages;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Printer dots for one screen pixel when a picture prints at its size on the screen.
double DotsPerScreenPixel(const ui::TPrinter& printer) {
    ui::WindowDC screen(nullptr);
    double millimetresPerPixel =
        static_cast<double>(::GetDeviceCaps(screen.get(), HORZSIZE)) / ::GetDeviceCaps(screen.get(), HORZRES);
    return millimetresPerPixel * ::GetDeviceCaps(printer.Handle(), LOGPIXELSX) / 25.4;
}

// The isotropic mapping keeps its units square by the printer's reported page size in whole
// millimetres, so vertical distances come out up to half a percent short.
double VerticalTolerance(double dots, double logicalUnit) { return dots * 0.005 + logicalUnit + 1; }

bool IsEmpty(const RECT& box) { return box.right == 0; }
int WidthOf(const RECT& box) { return box.right - box.left; }
int HeightOf(const RECT& box) { return box.bottom - box.top; }

}  // namespace

class Printing : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        ASSERT_FALSE(testsupport::PdfFolder().empty()) << "no PDF printer: run scripts/test.sh";
        offsetX = ::GetDeviceCaps(printer.Handle(), PHYSICALOFFSETX);
        offsetY = ::GetDeviceCaps(printer.Handle(), PHYSICALOFFSETY);
        scale = DotsPerScreenPixel(printer);
        // A picture is placed in whole logical units of the scale it prints at.
        unit = scale + 1;
    }
    // Prints the files in that order from the dialog; the PDF that came of it.
    std::wstring Print(const Names& names) {
        OpenDialog();
        ListForPrinting(names);
        auto before = PdfFiles();
        ClickButton(dialog->PrintBtn);
        EXPECT_TRUE(ShownMessages().empty());
        EXPECT_EQ(dialog->ModalResult(), ui::mrOk);
        return testsupport::WaitForNewPdf(before, "Vantorel");
    }

    ui::TPrinter printer;  // the same default printer, for its page and resolution
    int offsetX = 0, offsetY = 0;
    double scale = 0;
    double unit = 0;
};

TEST_F(Printing, PicturesStackDownThePageAtScreenSizeOrThePageWidthWithTheGap) {
    WritePicture(L"1.bmp", 200, 100, kRed);
    WritePicture(L"2.bmp", 4000, 200, kGreen);  // wider on the screen than the page
    WritePicture(L"3.jpg", 100, 50, kBlue);
    std::wstring pdf = Print({L"1.bmp", L"2.bmp", L"3.jpg"});
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(testsupport::ReadPdfInfo(pdf).pages, 1);
    auto page = RenderPdfPage(pdf, 1);
    RECT red = FindColour(page, kRed), green = FindColour(page, kGreen), blue = FindColour(page, kBlue);

    EXPECT_NEAR(red.left, offsetX + 100, unit);
    EXPECT_NEAR(red.top, offsetY + 100, unit);
    EXPECT_NEAR(WidthOf(red), 200 * scale, unit);
    EXPECT_NEAR(HeightOf(red), 100 * scale, VerticalTolerance(100 * scale, unit));

    const double reduced = (printer.PageWidth() - 200) / 4000.0;
    EXPECT_NEAR(green.left, offsetX + 100, 2);
    EXPECT_NEAR(green.top - red.top, 110 * scale, VerticalTolerance(110 * scale, unit));
    EXPECT_NEAR(WidthOf(green), printer.PageWidth() - 200, 3);
    EXPECT_NEAR(HeightOf(green), 200 * reduced, VerticalTolerance(200 * reduced, 1));

    EXPECT_NEAR(blue.left, offsetX + 100, unit);
    EXPECT_NEAR(blue.top - green.top, 210 * reduced, VerticalTolerance(210 * reduced, unit));
    EXPECT_NEAR(WidthOf(blue), 100 * scale, unit);
}

TEST_F(Printing, APngPrintsAtItsScreenSizeLikeTheOtherTypes) {
    WritePicture(L"1.png", 200, 100, kMagenta);
    WritePicture(L"2.jpg", 100, 50, kBlue);
    std::wstring pdf = Print({L"1.png", L"2.jpg"});
    ASSERT_FALSE(pdf.empty());
    auto page = RenderPdfPage(pdf, 1);
    RECT magenta = FindColour(page, kMagenta), blue = FindColour(page, kBlue);
    ASSERT_FALSE(IsEmpty(magenta));
    EXPECT_NEAR(magenta.left, offsetX + 100, unit);
    EXPECT_NEAR(magenta.top, offsetY + 100, unit);
    EXPECT_NEAR(WidthOf(magenta), 200 * scale, unit);
    EXPECT_NEAR(HeightOf(magenta), 100 * scale, VerticalTolerance(100 * scale, unit));
    EXPECT_NEAR(blue.top - magenta.top, 110 * scale, VerticalTolerance(110 * scale, unit));
}

TEST_F(Printing, APictureThatDoesNotFitBelowTheLastStartsTheNextPage) {
    // Three of them and their gaps fill nine tenths of the page's room.
    const int height = static_cast<int>(0.3 * (printer.PageHeight() - 300) / scale);
    const COLORREF colours[] = {kRed, kGreen, kBlue, kMagenta};
    const Names names = {L"1.bmp", L"2.bmp", L"3.bmp", L"4.bmp"};
    for (size_t i = 0; i < names.size(); ++i) WritePicture(names[i], 300, height, colours[i]);
    std::wstring pdf = Print(names);
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(testsupport::ReadPdfInfo(pdf).pages, 2);
    auto first = RenderPdfPage(pdf, 1), second = RenderPdfPage(pdf, 2);
    for (int i = 0; i < 3; ++i) {
        RECT box = FindColour(first, colours[i]);
        const double top = 100 + i * (height + 10) * scale;
        EXPECT_NEAR(box.top, offsetY + top, VerticalTolerance(top, unit)) << i;
        EXPECT_TRUE(IsEmpty(FindColour(second, colours[i]))) << i;
    }
    EXPECT_TRUE(IsEmpty(FindColour(first, kMagenta)));
    RECT last = FindColour(second, kMagenta);
    EXPECT_NEAR(last.top, offsetY + 100, unit);
    EXPECT_NEAR(last.left, offsetX + 100, unit);
}

TEST_F(Printing, APictureTooTallForAPagePrintsReducedOnAnEmptyPageAndLeavesNoBlankOne) {
    // Twice the page on the screen.
    const int tall = static_cast<int>(2.0 * printer.PageHeight() / scale);
    WritePicture(L"small.bmp", 100, 100, kRed);
    WritePicture(L"tall.bmp", 200, tall, kGreen);
    struct Case {
        const char* name;
        Names order;
        int pages;
    } cases[] = {{"alone", {L"tall.bmp"}, 1}, {"after another", {L"small.bmp", L"tall.bmp"}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring pdf = Print(c.order);
        ASSERT_FALSE(pdf.empty());
        ASSERT_EQ(testsupport::ReadPdfInfo(pdf).pages, c.pages);
        auto first = RenderPdfPage(pdf, 1);
        if (c.pages == 2) {
            EXPECT_NEAR(FindColour(first, kRed).top, offsetY + 100, unit);
            EXPECT_TRUE(IsEmpty(FindColour(first, kGreen)));
        }
        RECT box = FindColour(RenderPdfPage(pdf, c.pages), kGreen);
        // Reduced to the room of the page: one dot is about one logical unit then.
        const int room = printer.PageHeight() - 300;
        EXPECT_NEAR(box.top, offsetY + 100, 3);
        EXPECT_NEAR(HeightOf(box), room, VerticalTolerance(room, 1));
        EXPECT_LE(box.bottom, offsetY + printer.PageHeight() - 200);
        EXPECT_NEAR(WidthOf(box), 200.0 * room / tall, 2);
    }
}

TEST_F(Printing, AFileGoneSinceItWasListedAbortsTheDocumentAndNamesTheFile) {
    WritePicture(L"a.bmp", 50, 50, kRed);
    WritePicture(L"b.bmp", 50, 50, kGreen);
    TPrintImgForm& d = OpenDialog();
    ListForPrinting({L"a.bmp", L"b.bmp"});
    ::DeleteFileW((dir / L"b.bmp").c_str());
    auto before = PdfFiles();
    ClickButton(d.PrintBtn);

    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_NE(ShownMessages()[0].text.find(L"b.bmp"), std::wstring::npos) << ShownMessages()[0].text;
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(ui::Screen().ScreenCursor(), ui::crDefault);
    EXPECT_EQ(d.ModalResult(), ui::mrNone) << "the dialog stays open with its list";
    EXPECT_EQ(Items(d.DstList), (Names{L"a.bmp", L"b.bmp"}));

    // A document after it arrives; the aborted one never does, nor stays in the spooler.
    printer.Title = L"After";
    printer.BeginDoc();
    printer.EndDoc();
    ASSERT_FALSE(testsupport::WaitForNewPdf(before, "After").empty());
    for (const std::wstring& file : PdfFiles()) {
        if (before.count(file)) continue;
        EXPECT_NE(testsupport::ReadPdfInfo(file).title, "Vantorel");
    }
    std::string jobs;
    EXPECT_TRUE(testsupport::RunUnixScript("lpstat -o", jobs));
    EXPECT_EQ(jobs, "");
}
