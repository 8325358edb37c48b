// Recording control: the precision list that follows the file type, and the counter reset.
#include "app/VantorelMainForm.h"

namespace {

struct PrecisionEntry {
    const wchar_t* text;
    int pixelFormat;
};

constexpr PrecisionEntry kBmpPrecisions[] = {
    {L"ｸﾞﾚｰｽｹｰﾙ", 0}, {L" 1Bit", 1}, {L" 4Bit", 2}, {L" 8Bit", 3},
    {L"15Bit", 4},     {L"16Bit", 5}, {L"24Bit", 6}, {L"32Bit", 7},
};
constexpr PrecisionEntry kJpegPrecisions[] = {{L"ｸﾞﾚｰｽｹｰﾙ", 1}, {L" 8Bit", 1}, {L"24Bit", 0}};

}  // namespace

// The precision chosen keeps its meaning across a switch of the type.
int MapPrecisionIndex(bool toBmp, int oldIndex) {
    if (toBmp) {
        switch (oldIndex) {
        case 0: return 0;
        case 1: return 3;
        case 2: return 6;
        default: return -1;
        }
    }
    switch (oldIndex) {
    case 3: return 1;
    case 6: return 2;
    default: return 0;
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

void TVantorelForm::RecordClipboardImage() {
    // Writing the image files comes with the recorder.
}
