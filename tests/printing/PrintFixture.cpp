/*
 * Builds the inputs for the print tests and drives the dialog. Pictures of one colour are written
 * in the format their name picks, list items are read and selected, and the fixture owns the
 * dialog under test. SetUp records the process's current folder after the base fixture is set up.
 * TearDown releases the dialog first, then restores that folder, then runs the base TearDown.
 */
#include "PrintFixture.h"

#include "imagefile/BmpWriter.h"
#include "imagefile/Jpeg.h"
#include "imagefile/PictureFile.h"
#include "imagefile/Png.h"
#include "ui/Folders.h"

ui::TBitmap Filled(int width, int height, COLORREF colour) {
    ui::TBitmap picture(width, height);
    // COLORREF keeps red in its low byte, but each pixel wants red at bits 16 to 23, so RGB(0,
    // 128, 255) becomes 0x000080FF.
    const uint32_t bgr = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    std::fill(picture.Pixels(), picture.Pixels() + static_cast<size_t>(width) * height, bgr);
    return picture;
}

Names Items(const ui::TListBox& list) {
    Names items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
    return items;
}

void SelectOnly(ui::TListBox& list, const Names& names) {
    // Every item is set, so items not named are deselected; names that are not in the list are
    // ignored.
    for (int i = 0; i < list.Count(); ++i)
        list.SetSelected(i, std::find(names.begin(), names.end(), list.Item(i)) != names.end());
}

void ClickButton(ui::TControl& button) { ::SendMessageW(button.Handle(), BM_CLICK, 0, 0); }

void PrintFixture::SetUp() {
    MainFormFixture::SetUp();
    saved_ = ui::CurrentDirectory();
}

void PrintFixture::TearDown() {
    dialog.reset();
    ::SetCurrentDirectoryW(saved_.c_str());
    MainFormFixture::TearDown();
}

void PrintFixture::WritePicture(const std::wstring& name, int width, int height, COLORREF colour) const {
    ui::TBitmap picture = Filled(width, height, colour);
    // Any name that is neither JPEG nor PNG becomes a 24-bit BMP, .bmp included.
    switch (imagefile::TypeOfName(name)) {
        case imagefile::ImageType::Jpeg:
            imagefile::TJpegImage::Compress(picture, false, 100).SaveToFile(dir / name);
            break;
        case imagefile::ImageType::Png:
            imagefile::WritePngFile(dir / name, picture, imagefile::PngFormat::Rgb24);
            break;
        default:
            imagefile::WriteBmpFile(dir / name, picture, imagefile::BmpFormat::Bits24);
    }
}

TPrintImgForm& PrintFixture::OpenDialog(const std::wstring& folder) {
    // Replaces, and so destroys, any dialog that an earlier OpenDialog made.
    dialog = std::make_unique<TPrintImgForm>(nullptr);
    dialog->SetStartDirectory(folder);
    dialog->Show();
    return *dialog;
}

void PrintFixture::ListForPrinting(const Names& names) {
    for (const std::wstring& name : names) {
        // One include per name, so the files arrive in the given order rather than in the reversed
        // order of a multi-item move.
        SelectOnly(dialog->SrcList, {name});
        dialog->IncludeBtnClick();
    }
}
