// Reading the settings file into the controls at start and writing them back at exit.
#include <algorithm>

#include "app/VantorelMainForm.h"
#include "settings/DataPlaces.h"
#include "settings/HistoryFile.h"
#include "ui/Application.h"
#include "ui/Folders.h"
#include "ui/IniFile.h"
#include "ui/Text.h"

namespace {
// These are the INI sections: one for the clipboard-text options and one for image recording.
const std::wstring kText = L"TEXTSettings";
const std::wstring kBitmap = L"BITMAPSettings";

// Check-box states other than 0, 1 and 2 are read as unchecked.
int CheckState(int stored) { return stored == 1 || stored == 2 ? stored : 0; }
}  // namespace

void TVantorelForm::LoadSettings() {
    settings::TDataPlaces places = settings::DataPlacesFor(ui::Application().ExeName());
    FIniFileName = places.settingsFile;
    // The history file has the settings file's name with ".HIS", in the same folder.
    FHistoryFileName = ui::ChangeFileExt(FIniFileName, L".HIS");
    // This runs before the INI file is opened, so a settings file copied from a portable copy is
    // the one read below.
    const std::wstring portable = settings::TakeOverPortableCopy(places, ui::Application().ExeName());
    if (!portable.empty()) {
        ShowStatusLine(ui::FormatMessageText(L"以前のコピー (%s) の設定と履歴を引き継ぎました", portable));
    }
    ui::TIniFile ini(FIniFileName);
    FHotKeyChoice = hotkeys::ReadChoice(ini);
    CheckTextClip.SetState(CheckState(ini.ReadInteger(kText, L"TextSave", 1)));
    CSpinEditMaxRows.SetValue(ini.ReadInteger(kText, L"TextHistoryCount", 5));
    EditFolder.SetText(
        ui::WithoutTrailingDotsAndBlanks(ini.ReadString(kBitmap, L"BitmapDirectory", places.recordingFolder)));
    EditName.SetText(ini.ReadString(kBitmap, L"BitmapFileName", L"Image_"));
    CSpinEditNo.SetValue(ini.ReadInteger(kBitmap, L"BitmapFirstNo", 0));
    CSpinEditStep.SetValue(ini.ReadInteger(kBitmap, L"BitmapSteps", 1));
    // A type this version does not know (a later version's, a damaged file) records BMP.
    const int saveType = ini.ReadInteger(kBitmap, L"SaveType", kSaveTypeBmp);
    ComboBoxType.SetItemIndex(saveType >= 0 && saveType < kSaveTypeCount ? saveType : kSaveTypeBmp);
    // This fills the precision list for the type just set, and records it in FPrecisionListType.
    // It must come before the stored precision index is applied, or that index would select from
    // the list left by the previous type.
    ComboBoxTypeChange();
    ComboBoxBits.SetItemIndex(ini.ReadInteger(kBitmap, L"BitmapBits", 0));
    CSpinEditDelay.SetValue(ini.ReadInteger(kBitmap, L"DelayTime", 1000));
    CheckBoxHideWindow.SetState(CheckState(ini.ReadInteger(kBitmap, L"Hide", 0)));
    bool windowName = ini.ReadBool(kBitmap, L"WindowNameEnable", false);
    CMOptionWindowName->SetChecked(windowName);
    TaskMenuWindowName->SetChecked(windowName);
    CMOptionSelectFirst->SetChecked(ini.ReadBool(kBitmap, L"SelectFirst", false));
    // This comes last because it trims to CSpinEditMaxRows, which is read above. If it throws,
    // every control is already set.
    LoadTextHistory();
}

void TVantorelForm::SaveSettings() {
    ui::TIniFile ini(FIniFileName);
    // Keys the hotkey dialog chose; a file that never saw the dialog keeps its absent values.
    if (std::all_of(FHotKeyChoice.chosen.begin(), FHotKeyChoice.chosen.end(), [](bool chosen) { return chosen; })) {
        // WriteChoice runs only when every entry of chosen is true; otherwise the hotkey keys in
        // the file are left as they are.
        hotkeys::WriteChoice(ini, FHotKeyChoice.keys);
    }
    ini.WriteInteger(kText, L"TextSave", CheckTextClip.State());
    ini.WriteInteger(kText, L"TextHistoryCount", CSpinEditMaxRows.Value());
    ini.WriteString(kBitmap, L"BitmapDirectory", EditFolder.Text());
    ini.WriteString(kBitmap, L"BitmapFileName", EditName.Text());
    ini.WriteInteger(kBitmap, L"BitmapFirstNo", CSpinEditNo.Value());
    ini.WriteInteger(kBitmap, L"BitmapSteps", CSpinEditStep.Value());
    ini.WriteInteger(kBitmap, L"SaveType", ComboBoxType.ItemIndex());
    ini.WriteInteger(kBitmap, L"BitmapBits", ComboBoxBits.ItemIndex());
    ini.WriteInteger(kBitmap, L"DelayTime", CSpinEditDelay.Value());
    ini.WriteInteger(kBitmap, L"Hide", CheckBoxHideWindow.State());
    ini.WriteBool(kBitmap, L"WindowNameEnable", CMOptionWindowName->Checked());
    ini.WriteBool(kBitmap, L"SelectFirst", CMOptionSelectFirst->Checked());
    // The INI file is written before the history, so a failing history save cannot keep the
    // settings from being written.
    ini.UpdateFile();
    // The text history is written only while text saving is checked.
    if (CheckTextClip.Checked()) SaveTextHistory();
}

void TVantorelForm::SaveFileNumber(int number) {
    // The name is empty until LoadSettings sets it; before then no file is touched.
    if (FIniFileName.empty()) return;
    try {
        ui::TIniFile ini(FIniFileName);
        // Only the number key is rewritten. RecordImage calls this for each image, before and,
        // when saving fails, after the file is written.
        ini.WriteInteger(kBitmap, L"BitmapFirstNo", number);
        ini.UpdateFile();
    } catch (const std::exception&) {
        // Recording goes on; the exit writes every key again and reports the file it cannot write.
    }
}

void TVantorelForm::LoadTextHistory() {
    std::vector<std::wstring> entries;
    try {
        // A missing file returns false, and the combo box and FClipboardText keep what they hold.
        if (!history::Load(FHistoryFileName, entries, &FHistoryForm)) return;
    } catch (const std::exception&) {
        // Writing this run's texts over it at exit would lose every entry it holds.
        FHistoryUnreadable = true;
        // The exception is rethrown for the caller to report; the flag stops SaveTextHistory from
        // writing over the file.
        throw;
    }
    ComboBoxClipboardText.Clear();
    size_t limit = static_cast<size_t>(CSpinEditMaxRows.Value());
    // Only the first entries are kept, and those are the newest. With 8 entries and a maximum of
    // 5, entries 0 to 4 remain.
    if (entries.size() > limit) entries.resize(limit);
    for (const auto& entry : entries) ComboBoxClipboardText.Add(entry);
    // The newest entry becomes the current text; with no entries it is the empty string.
    FClipboardText = entries.empty() ? std::wstring() : entries.front();
}

void TVantorelForm::SaveTextHistory() {
    int count = ComboBoxClipboardText.Count();
    // An empty list writes nothing, so an existing file is never emptied.
    if (count == 0 || FHistoryUnreadable || FHistoryFileName.empty()) return;
    std::vector<std::wstring> entries;
    for (int i = 0; i < count; ++i) entries.push_back(ComboBoxClipboardText.Item(i));
    // The file is written back in the form Load reported for it.
    history::Save(FHistoryFileName, entries, FHistoryForm);
}
