// The main window in the clipboard-viewer chain: chain repair, clipboard changes, the
// shown image and the text history's choosing of an entry.
#include "app/VantorelMainForm.h"
#include "ui/Clipboard.h"

void TVantorelForm::WMChangeCBChain(ui::TMessage& msg) {
    auto leaving = reinterpret_cast<HWND>(msg.WParam);
    if (leaving == FNextClipboardViewer) {
        FNextClipboardViewer = reinterpret_cast<HWND>(msg.LParam);
    } else if (FNextClipboardViewer) {
        ::SendMessageW(FNextClipboardViewer, WM_CHANGECBCHAIN, msg.WParam, msg.LParam);
    }
}

void TVantorelForm::WMDrawClipboard(ui::TMessage&) {
    if (FNextClipboardViewer) ::SendMessageW(FNextClipboardViewer, WM_DRAWCLIPBOARD, 0, 0);
    ui::TClipboard& clipboard = ui::Clipboard();
    try {
        if (clipboard.HasFormat(CF_TEXT)) {
            FClipboardText = clipboard.AsText();
            ComboBoxClipboardText.Insert(0, FClipboardText);
            while (ComboBoxClipboardText.Count() > CSpinEditMaxRows.Value()) {
                ComboBoxClipboardText.Delete(ComboBoxClipboardText.Count() - 1);
            }
            ComboBoxClipboardText.SetItemIndex(0);
            ComboBoxClipboardText.SetEditSelection(0, 0);
        } else if (clipboard.HasFormat(CF_BITMAP)) {
            clipboard.GetBitmap(ImageCurrent.Picture());
            ImageCurrent.PictureChanged();
            if (FRecording && PageControlVantorel.ActivePage() == &TabSheetClipBoard) RecordClipboardImage();
        }
    } catch (...) {
        // Odd clipboard data must never stop the watching; the next change is handled afresh.
        clipboard.Close();
    }
}

void TVantorelForm::CMEditClearImageClick() {
    if (ui::Clipboard().HasFormat(CF_BITMAP)) ui::Clipboard().Clear();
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
