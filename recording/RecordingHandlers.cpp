// Recording control: the switch, the recorder entry, the precision list that follows the
// file type, and the small commands of the recording row.
#include <windows.h>
#include <shellapi.h>

#include "app/VantorelMainForm.h"
#include "ui/Clipboard.h"
#include "ui/IniFile.h"

namespace {

struct PrecisionEntry {
    const wchar_t* text;
    int pixelFormat;
};

constexpr PrecisionEntry kBmpPrecisions[] = {
    {L"ｸﾞﾚｰｽｹｰﾙ", 0}, {L" 1Bit", 1}, {L" 4Bit", 2}, {L" 8Bit", 3},
    {L"15Bit", 4},    {L"16Bit", 5}, {L"24Bit", 6}, {L"32Bit", 7},
};
constexpr PrecisionEntry kJpegPrecisions[] = {{L"ｸﾞﾚｰｽｹｰﾙ", 1}, {L" 8Bit", 1}, {L"24Bit", 0}};

}  // namespace

// The precision chosen keeps its meaning across a switch of the type.
int MapPrecisionIndex(bool toBmp, int oldIndex) {
    if (toBmp) {
        switch (oldIndex) {
            case 0:
                return 0;
            case 1:
                return 3;
            case 2:
                return 6;
            default:
                return -1;
        }
    }
    switch (oldIndex) {
        case 3:
            return 1;
        case 6:
            return 2;
        default:
            return 0;
    }
}

void TVantorelForm::ComboBoxTypeChange() {
    int old = ComboBoxBits.ItemIndex();
    ComboBoxBits.Clear();
    bool bmp = ComboBoxType.ItemIndex() == 0;
    if (bmp) {
        for (const auto& entry : kBmpPrecisions) ComboBoxBits.Add(entry.text, entry.pixelFormat);
    } else {
        for (const auto& entry : kJpegPrecisions) ComboBoxBits.Add(entry.text, entry.pixelFormat);
    }
    ComboBoxBits.SetItemIndex(MapPrecisionIndex(bmp, old));
}

void TVantorelForm::BitBtnResetClick() { CSpinEditNo.SetValue(0); }

void TVantorelForm::EditFolderDblClick() {
    ::ShellExecuteW(Handle(), L"explore", EditFolder.Text().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TVantorelForm::CMFileStartClick() {
    FRecording = !FRecording;
    const int glyph = FRecording ? 1 : 0;
    BitBtnRecording.SetGlyph(ImageListBitBtn[glyph][0], ImageListBitBtn[glyph][1]);
    const std::wstring caption = FRecording ? L"記録停止(&S)" : L"記録開始(&S)";
    CMFileStart->SetCaption(caption);
    BitBtnRecording.SetText(caption);
    TaskMenuStart->SetCaption(caption);
    if (FRecording) {
        PageControlVantorel.SetActivePage(&TabSheetClipBoard);
        SetVisible(!CheckBoxHideWindow.Checked());
    } else {
        Show();
        ::SetForegroundWindow(Handle());
    }
}

void TVantorelForm::RecordClipboardImage() {
    if (!ui::Clipboard().HasFormat(CF_BITMAP)) return;
    std::wstring first, second;
    BuildRecordFileNames(first, second);
    if (first.empty()) return;
    bool saved = ComboBoxType.ItemIndex() == 0 ? SaveBitmapFile(first, second) : SaveJpegFile(first, second);
    if (!saved) return;
    CSpinEditNo.SetValue(CSpinEditNo.Value() + CSpinEditStep.Value());
    // The number goes to disk at once, so a crash or power cut never makes the next run
    // overwrite the images recorded before it.
    try {
        ui::TIniFile(FIniFileName).WriteInteger(L"BITMAPSettings", L"BitmapFirstNo", CSpinEditNo.Value());
    } catch (const std::exception&) {
        // The exit writes every key again and reports a settings file it cannot write.
    }
}
