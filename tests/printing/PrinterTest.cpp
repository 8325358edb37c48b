// The printer object on the test run's PDF printer: what it reports, and that what it
// draws, and only what it finishes, reaches the spooler.
#include <gtest/gtest.h>
#include <windows.h>

#include "PrintFixture.h"
#include "support/PdfPrinter.h"
#include "support/TestSupport.h"
#include "ui/Bitmap.h"
#include "ui/Printer.h"

using testsupport::PdfFiles;
using testsupport::WaitForNewPdf;

namespace {

// What the spooler still holds, as lpstat lists it.
std::string QueuedJobs() {
    std::string jobs;
    // Uses EXPECT, so a failed lpstat marks the test failed and still returns what was read; an
    // empty result means no queued jobs.
    EXPECT_TRUE(testsupport::RunUnixScript("lpstat -o", jobs));
    return jobs;
}

}  // namespace

class Printer : public testing::Test {
protected:
    // Without the PDF printer's output folder, every test here stops at once with this hint.
    void SetUp() override { ASSERT_FALSE(testsupport::PdfFolder().empty()) << "no PDF printer: run scripts/test.sh"; }
};

TEST_F(Printer, TheDefaultPrinterIsThePdfPrinterWithA4PagesAt300Dpi) {
    EXPECT_EQ(ui::TPrinter::DefaultPrinterName(), L"PDF");
    ui::TPrinter printer;
    EXPECT_EQ(printer.Name(), L"PDF");
    EXPECT_EQ(::GetDeviceCaps(printer.Handle(), LOGPIXELSX), 300);
    EXPECT_EQ(::GetDeviceCaps(printer.Handle(), LOGPIXELSY), 300);
    // A4 is 2480 x 3508 dots at 300 dpi; the printable area lies within it.
    EXPECT_GT(printer.PageWidth(), 2300);
    EXPECT_LE(printer.PageWidth(), 2480);
    EXPECT_GT(printer.PageHeight(), 3300);
    EXPECT_LE(printer.PageHeight(), 3508);
}

TEST_F(Printer, AFinishedDocumentArrivesWithItsTitlePagesAndPicture) {
    auto before = PdfFiles();
    {
        ui::TPrinter printer;
        printer.Title = L"Printer test";
        printer.BeginDoc();
        EXPECT_TRUE(printer.Printing());
        // NewPage starts page 2 with page 1 left empty, so the PDF is expected to have two pages.
        printer.NewPage();
        // A 20 x 10 picture stretched to 200 x 100 dots, placed at (300, 400) in the printable
        // area.
        printer.Draw(300, 400, 200, 100, Filled(20, 10, RGB(255, 0, 0)));
        printer.EndDoc();
        EXPECT_FALSE(printer.Printing());
        const int offsetX = ::GetDeviceCaps(printer.Handle(), PHYSICALOFFSETX);
        const int offsetY = ::GetDeviceCaps(printer.Handle(), PHYSICALOFFSETY);
        std::wstring pdf = WaitForNewPdf(before, "Printer test");
        ASSERT_FALSE(pdf.empty());
        EXPECT_EQ(testsupport::ReadPdfInfo(pdf).pages, 2);
        RECT red = testsupport::FindColour(testsupport::RenderPdfPage(pdf, 2), RGB(255, 0, 0));
        // The rendered page is measured from the paper's edge, so the physical offsets are added:
        // with an offset of 50, left must be near 350.
        EXPECT_NEAR(red.left, offsetX + 300, 2);
        EXPECT_NEAR(red.top, offsetY + 400, 2);
        EXPECT_NEAR(red.right - red.left, 200, 2);
        EXPECT_NEAR(red.bottom - red.top, 100, 2);
        RECT nothing = testsupport::FindColour(testsupport::RenderPdfPage(pdf, 1), RGB(255, 0, 0));
        EXPECT_EQ(nothing.right, 0) << "the first page is blank";
    }
}

TEST_F(Printer, AnAbortedOrAbandonedDocumentLeavesNothingInTheSpooler) {
    auto before = PdfFiles();
    {
        ui::TPrinter printer;
        printer.Title = L"Aborted";
        printer.BeginDoc();
        printer.Draw(0, 0, 10, 10, Filled(1, 1, RGB(0, 0, 255)));
        // Abort ends the first document without EndDoc; the second printer goes out of scope with
        // its document still open.
        printer.Abort();
        EXPECT_FALSE(printer.Printing());
    }
    {
        ui::TPrinter printer;
        printer.Title = L"Abandoned";
        printer.BeginDoc();
    }
    // A document after them arrives; they never do.
    {
        ui::TPrinter printer;
        printer.Title = L"After";
        printer.BeginDoc();
        printer.EndDoc();
    }
    // Waiting for "After" gives the earlier jobs time to arrive if they were sent; only files new
    // since the start are checked for their titles.
    ASSERT_FALSE(WaitForNewPdf(before, "After").empty());
    for (const std::wstring& file : PdfFiles()) {
        if (before.count(file)) continue;
        std::string title = testsupport::ReadPdfInfo(file).title;
        EXPECT_NE(title, "Aborted");
        EXPECT_NE(title, "Abandoned");
    }
    // Neither job may stay in the queue either.
    EXPECT_EQ(QueuedJobs(), "");
}
