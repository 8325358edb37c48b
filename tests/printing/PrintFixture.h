#pragma once
// The print dialog on pictures of known sizes and colours in a temporary folder.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "printing/VantorelPrintImgForm.h"
#include "support/MainFormFixture.h"
#include "ui/Bitmap.h"

using Names = std::vector<std::wstring>;

// One colour in every pixel.
ui::TBitmap Filled(int width, int height, COLORREF colour);
Names Items(const ui::TListBox& list);
// Selects exactly the named items, as the user does with Ctrl held.
void SelectOnly(ui::TListBox& list, const Names& names);
void ClickButton(ui::TControl& button);

// The dialog moves the process's current folder: each test gives the old one back.
class PrintFixture : public MainFormFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A 24-bit BMP, or a JPEG or PNG for a name that ends in .jpg or .png.
    void WritePicture(const std::wstring& name, int width, int height, COLORREF colour = RGB(0, 128, 255)) const;
    TPrintImgForm& OpenDialog(const std::wstring& folder);
    TPrintImgForm& OpenDialog() { return OpenDialog(dir.Path()); }
    // Moves the named files into the print list one by one, in that order.
    void ListForPrinting(const Names& names);

    std::unique_ptr<TPrintImgForm> dialog;

private:
    std::wstring saved_;
};
