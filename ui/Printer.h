#pragma once
// The system's current default printer with its own settings: one document at a time,
// drawn on the printer's device context, page size in printer dots.
#include <windows.h>

#include <string>

#include "ui/Bitmap.h"
#include "ui/Handles.h"

namespace ui {

class TPrinter {
public:
    // The default printer's name; empty when no printer is installed.
    static std::wstring DefaultPrinterName();

    // Opens the default printer; throws ui::Exception when there is none or it cannot be opened.
    TPrinter();
    // A document still open is aborted: nothing half-printed stays in the spooler.
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    const std::wstring& Name() const { return name_; }
    std::wstring Title;  // the document's name in the spooler

    // Starts the document and its first page.
    void BeginDoc();
    void NewPage();
    // Ends the last page and the document, which then goes to the spooler.
    void EndDoc();
    // Drops the document begun.
    void Abort();
    bool Printing() const { return printing_; }

    HDC Handle() const { return dc_.get(); }
    // The printable area in dots.
    int PageWidth() const { return ::GetDeviceCaps(dc_.get(), HORZRES); }
    int PageHeight() const { return ::GetDeviceCaps(dc_.get(), VERTRES); }

    // Draws the picture at (x, y) in logical units, width x height logical units large,
    // with SRCCOPY. A picture the printer refuses aborts the document and throws.
    void Draw(int x, int y, int width, int height, const TBitmap& picture);

private:
    void Check(bool ok, const wchar_t* what);

    std::wstring name_;
    UniqueDC dc_;
    bool printing_ = false;
};

}  // namespace ui
