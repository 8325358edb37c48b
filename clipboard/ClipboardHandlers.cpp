// The main window in the clipboard-viewer chain: chain repair, clipboard changes, the
// shown image and the text history's choosing of an entry.
#include <utility>

#include "app/VantorelMainForm.h"
#include "clipboard/BitmapReader.h"
#include "clipboard/PrivateContent.h"
#include "imagefile/Png.h"
#include "ui/Clipboard.h"

void TVantorelForm::WMChangeCBChain(ui::TMessage& msg) {
    auto leaving = reinterpret_cast<HWND>(msg.WParam);
    if (leaving == FNextClipboardViewer) {
        FNextClipboardViewer = reinterpret_cast<HWND>(msg.LParam);
    } else if (FNextClipboardViewer) {
        ::SendMessageW(FNextClipboardViewer, WM_CHANGECBCHAIN, msg.WParam, msg.LParam);
    }
}

namespace {
// Memory kept for copying a "PNG" out of the clipboard, up to what a 4K photograph takes.
constexpr size_t kMaxKeptPngCopy = size_t{32} << 20;

// Set while the clipboard is looked at: under Wine even asking which formats it offers
// may wait for the X11 bridge, and the system delivers further notices meanwhile.
class ReadingScope {
public:
    explicit ReadingScope(bool& reading) : reading_(reading) { reading_ = true; }
    ~ReadingScope() { reading_ = false; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    bool& reading_;
};
}  // namespace

void TVantorelForm::WMDrawClipboard(ui::TMessage&) {
    if (FNextClipboardViewer) ::SendMessageW(FNextClipboardViewer, WM_DRAWCLIPBOARD, 0, 0);
    if (FReadingClipboard) {
        FChangedWhileReading = true;  // looked at once the read under way is over
        return;
    }
    bool changedAgain = false;
    do {
        FChangedWhileReading = false;
        try {
            bool newBitmap = false;
            {
                ReadingScope reading(FReadingClipboard);
                newBitmap = TakeClipboardChange();
            }
            changedAgain = FChangedWhileReading;
            // Outside the read: the recorder's questions let later changes be taken in at once.
            if (newBitmap && FRecording && PageControlVantorel.ActivePage() == &TabSheetClipBoard) {
                RecordClipboardImage();
            }
        } catch (...) {
            // Odd clipboard data must never stop the watching: this change is dropped, and a
            // change that came meanwhile is still looked at.
            ui::Clipboard().Close();
            changedAgain = FChangedWhileReading;
        }
    } while (changedAgain);
}

bool TVantorelForm::TakeClipboardChange() {
    using Content = clipboard::TNotice::Content;
    ui::TClipboard& clipboard = ui::Clipboard();
    Content content = Content::Nothing;
    std::wstring text;
    ui::TBitmap picture;
    std::vector<uint8_t>& png = FClipboardPngCopy;  // the file the picture came as, if it came as a PNG
    png.clear();
    clipboard::TNotice last;
    bool mayRepeat = false;
    bool bitmapAfterClosing = false;
    {
        // The marks and the content are read within one open of the clipboard: no program
        // can put marked content on it between the check and the read.
        ui::ClipboardScope open;
        // A second notice of a change already taken in is passed on, but not taken in again.
        clipboard::TNotice notice = clipboard::CurrentNotice();
        if (clipboard::SameChange(FLastNotice, notice)) return false;
        last = std::exchange(FLastNotice, notice);
        mayRepeat = clipboard::MayRepeatLastImport(last, notice);
        // Marked content is neither shown, kept in the history nor recorded; the chain has
        // already heard of it.
        if (clipboard::AsksNotToBeKept()) return false;
        if (OnClipboardMarksChecked) OnClipboardMarksChecked();
        // The system offers every text in both forms; AsText reads the Unicode one, which
        // holds every character.
        if (clipboard.HasFormat(CF_TEXT)) {
            text = clipboard.AsText();
            content = Content::Text;
        } else {
            // A "PNG" offered with or without a bitmap is preferred: it keeps what the bitmap
            // may have lost (transparency, the exact file). Only its bytes are copied here, and
            // none of a block larger than its picture can honestly take.
            if (clipboard.HasFormat(ui::PngClipboardFormat()))
                clipboard.ReadBytes(ui::PngClipboardFormat(), imagefile::PngLengthToTake, png);
            if (png.empty()) {
                if (!clipboard.HasFormat(CF_BITMAP)) return false;
                bitmapAfterClosing = HelperReadsTheBitmap();
                if (!bitmapAfterClosing) clipboard.GetBitmap(picture);
            }
            content = Content::Bitmap;
        }
    }
    if (bitmapAfterClosing && !TakeBitmapOfThisChange(picture)) return false;
    // Decoded with the clipboard closed: other programs copy and paste meanwhile.
    if (!png.empty()) {
        picture = DecodeClipboardPng(png);
        // One that does not decode counts as not offered.
        if (picture.Empty()) {
            png.clear();
            if (!TakeBitmapOfThisChange(picture)) return false;
        }
    }
    FLastNotice.taken = content;
    if (content == Content::Text) {
        if (mayRepeat && last.taken == Content::Text && text == FClipboardText) return false;
        FClipboardText = std::move(text);
        ComboBoxClipboardText.Insert(0, FClipboardText);
        while (ComboBoxClipboardText.Count() > CSpinEditMaxRows.Value()) {
            ComboBoxClipboardText.Delete(ComboBoxClipboardText.Count() - 1);
        }
        ComboBoxClipboardText.SetItemIndex(0);
        ComboBoxClipboardText.SetEditSelection(0, 0);
        return false;
    }
    // The earlier file's memory takes the next copy.
    FClipboardPng.swap(png);
    png.clear();
    if (png.capacity() > kMaxKeptPngCopy) std::vector<uint8_t>().swap(png);
    if (mayRepeat && last.taken == Content::Bitmap && ui::SamePixels(picture, ImageCurrent.Picture())) return false;
    ImageCurrent.Picture() = std::move(picture);
    ImageCurrent.PictureChanged();
    return true;
}

ui::TBitmap TVantorelForm::DecodeClipboardPng(const std::vector<uint8_t>& png) {
    if (OnClipboardPngDecoding) OnClipboardPngDecoding();
    try {
        return imagefile::DecodePng(png.data(), png.size(), ui::kClipboardPictureName, ::GetSysColor(COLOR_BTNFACE));
    } catch (const std::exception&) {
        return {};
    }
}

bool TVantorelForm::HelperReadsTheBitmap() const {
    return FLastNotice.sequence != 0 && clipboard::BitmapIsReadInHelper();
}

bool TVantorelForm::StillOffersTheBitmap() const {
    // The same sequence number is the same content, whose marks were found absent already.
    return clipboard::SameChange(FLastNotice, clipboard::CurrentNotice()) && ui::Clipboard().HasFormat(CF_BITMAP);
}

bool TVantorelForm::TakeBitmapOfThisChange(ui::TBitmap& picture) {
    {
        ui::ClipboardScope open;
        if (!StillOffersTheBitmap()) return false;
        if (!HelperReadsTheBitmap()) {
            ui::Clipboard().GetBitmap(picture);
            return true;
        }
    }
    switch (FBitmapReader.Read(FLastNotice.sequence, picture)) {
        case clipboard::TBitmapReaderProcess::Result::Read:
            return true;
        case clipboard::TBitmapReaderProcess::Result::Changed:
            return false;
        case clipboard::TBitmapReaderProcess::Result::Failed:
            break;
    }
    // Rather than lose the picture, it is read here after all.
    ui::ClipboardScope open;
    if (!StillOffersTheBitmap()) return false;
    ui::Clipboard().GetBitmap(picture);
    return true;
}

bool TVantorelForm::ClipboardHasImage() {
    return ui::Clipboard().HasFormat(CF_BITMAP) || ui::Clipboard().HasFormat(ui::PngClipboardFormat());
}

void TVantorelForm::CMEditClearImageClick() {
    if (ClipboardHasImage()) ui::Clipboard().Clear();
    ImageCurrent.Picture().Clear();
    ImageCurrent.PictureChanged();
}

void TVantorelForm::ImageCurrentDblClick() {
    if (!ImageCurrent.Picture().Empty()) RecordClipboardImage(true);
}

void TVantorelForm::ComboBoxClipboardTextClick() {
    FClipboardText = ComboBoxClipboardText.Text();
    try {
        ui::Clipboard().SetTextBuf(FClipboardText);
    } catch (const std::exception&) {
        // Another program holds the clipboard: nothing is put on it.
    }
}
