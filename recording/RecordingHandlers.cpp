// Recording control: the switch, the recorder entry, the precision list that follows the
// file type, and the small commands of the recording row.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <span>

#include "app/VantorelMainForm.h"
#include "imagefile/Png.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"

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
// Palette depths are not offered: screen pictures rarely fit 256 colours, and a reduced
// palette would lose what full colour keeps at about the same size.
constexpr PrecisionEntry kPngPrecisions[] = {{L"ｸﾞﾚｰｽｹｰﾙ", 0}, {L"24Bit", 1}};

// In the order of the Type list.
constexpr std::span<const PrecisionEntry> kTypePrecisions[] = {kBmpPrecisions, kJpegPrecisions, kPngPrecisions};

// The entry of the same name in the new list; full colour when there is none.
int PngPrecisionIndex(std::span<const PrecisionEntry> list, const std::wstring& oldName) {
    for (size_t i = 0; i < list.size(); ++i)
        if (oldName == list[i].text) return static_cast<int>(i);
    for (size_t i = 0; i < list.size(); ++i)
        if (std::wstring(list[i].text) == L"24Bit") return static_cast<int>(i);
    return 0;
}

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
    const int old = ComboBoxBits.ItemIndex();
    const std::wstring oldName = old >= 0 && old < ComboBoxBits.Count() ? ComboBoxBits.Item(old) : L"";
    const int type = std::clamp(ComboBoxType.ItemIndex(), 0, kSaveTypeCount - 1);
    ComboBoxBits.Clear();
    for (const auto& entry : kTypePrecisions[type]) ComboBoxBits.Add(entry.text, entry.pixelFormat);
    // Between BMP and JPEG the index alone carries the meaning; PNG's shorter list goes by name.
    const bool png = type == kSaveTypePng || FPrecisionListType == kSaveTypePng;
    ComboBoxBits.SetItemIndex(png ? PngPrecisionIndex(kTypePrecisions[type], oldName)
                                  : MapPrecisionIndex(type == kSaveTypeBmp, old));
    FPrecisionListType = type;
}

void TVantorelForm::BitBtnResetClick() { CSpinEditNo.SetValue(0); }

void TVantorelForm::EditFolderDblClick() {
    ::ShellExecuteW(Handle(), L"explore", EditFolder.Text().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TVantorelForm::CMFileStartClick() {
    FRecording = !FRecording;
    ShowRecordingGlyph();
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

namespace {
// The memory a picture waiting to be recorded holds.
size_t WaitingBytes(const ui::TBitmap& picture, const std::vector<uint8_t>& png) {
    return static_cast<size_t>(picture.Width()) * picture.Height() * 4 + png.size();
}
}  // namespace

void TVantorelForm::RecordClipboardImage(bool onDemand) {
    if (!ClipboardHasImage()) return;
    // While a question is open, pictures copied meanwhile wait for it; a user away from a
    // question box must not let them fill the memory.
    const size_t bytes = WaitingBytes(ImageCurrent.Picture(), FClipboardPng);
    if (FRecordingImages && FWaitingBytes + bytes > FMaxWaitingBytes) {
        ++FSkippedWhileWaiting;
        ShowStatusLine(L"記録を待つ画像が " + std::to_wstring(FMaxWaitingBytes >> 20) + L" MB を超えたため、" +
                       std::to_wstring(FSkippedWhileWaiting) + L" 枚を記録しませんでした");
        return;
    }
    TRecordRequest request{ui::TBitmap(), FWindowName, onDemand, FClipboardPng};
    request.picture.Assign(ImageCurrent.Picture());
    FWaitingBytes += bytes;
    FRecordQueue.push_back(std::move(request));
    RecordWaitingImages();
}

void TVantorelForm::RecordWaitingImages() {
    // A question or message of the run under way lets clipboard changes in; their images
    // wait for that run, so each is written once, under its own number, in order.
    if (FRecordingImages) return;
    FRecordingImages = true;
    while (!FRecordQueue.empty()) {
        TRecordRequest request = std::move(FRecordQueue.front());
        FRecordQueue.pop_front();
        FWaitingBytes -= WaitingBytes(request.picture, request.png);
        try {
            RecordImage(request);
        } catch (const std::exception& e) {
            if (request.onDemand) ui::Application().ShowException(e);
        }
    }
    FRecordingImages = false;
    FSkippedWhileWaiting = 0;
    FDeclinedFolder.clear();
}

void TVantorelForm::RecordImage(const TRecordRequest& request) {
    const int number = CSpinEditNo.Value();
    const int next = number + CSpinEditStep.Value();
    // A file needs a free number after it, or a crash would let the next run overwrite it.
    if (next > CSpinEditNo.MaxValue()) {
        StopRecordingAtEndOfNumbers(request.onDemand);
        return;
    }
    recording::TRecordNames names = BuildRecordFileNames(request.windowName);
    if (names.first.empty()) return;
    // Files show transparent pixels over white, as paper does, not over the theme's colour
    // the screen shows them on; a PNG kept as it came keeps its transparency.
    ui::TBitmap overPaper;
    const ui::TBitmap& picture =
        KeepsPngAsItCame(request.png)
            ? request.picture
            : imagefile::OnPaper(request.picture, request.png, ui::kClipboardPictureName, overPaper);
    // The settings hold the next free number before any byte of this file is written, so
    // a crash at any moment may skip a number but never overwrites a file.
    SaveFileNumber(next);
    bool saved = false;
    switch (ComboBoxType.ItemIndex()) {
        case kSaveTypeJpeg:
            saved = SaveJpegFile(names, picture);
            break;
        case kSaveTypePng:
            saved = SavePngFile(names, picture, request.png);
            break;
        default:
            saved = SaveBitmapFile(names, picture);
            break;
    }
    if (saved) {
        CSpinEditNo.SetValue(next);
    } else {
        SaveFileNumber(number);
    }
}

void TVantorelForm::StopRecordingAtEndOfNumbers(bool onDemand) {
    bool wasRecording = FRecording;
    if (FRecording) CMFileStartClick();
    if (!wasRecording && !onDemand) return;  // told once; later waiting images end quietly
    ui::Application().MessageBox(
        L"ﾌｧｲﾙ番号が上限(" + std::to_wstring(CSpinEditNo.MaxValue()) +
            L")に達したため、記録を停止しました。\n番号をﾘｾｯﾄするか、別のﾌｫﾙﾀﾞを選んでください。",
        ui::Application().Title(), MB_OK | MB_ICONEXCLAMATION);
}
