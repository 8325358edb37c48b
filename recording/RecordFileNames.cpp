// The candidate file names of one recorded image, and the recording folder's creation.
#include "app/VantorelMainForm.h"
#include "ui/Application.h"
#include "ui/FileIO.h"

namespace {

std::wstring FiveDigits(int number) {
    std::wstring text = L"00000" + std::to_wstring(number);
    return text.substr(text.size() - 5);
}

}  // namespace

void TVantorelForm::BuildRecordFileNames(std::wstring& firstName, std::wstring& secondName,
                                         const std::wstring& windowName) {
    std::wstring folder = EditFolder.Text();
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
        EditFolder.SetText(folder);
    }
    if (windowName.empty() || !CMOptionWindowName->Checked()) {
        firstName = folder + EditName.Text();
        secondName.clear();
    } else {
        firstName = folder + windowName;
        secondName = folder + EditName.Text();
    }
    std::wstring number = FiveDigits(CSpinEditNo.Value());
    firstName += number;
    if (!secondName.empty()) secondName += number;

    if (ui::DirectoryExists(folder) || folder == FDeclinedFolder) return;
    int answer = ui::Application().MessageBox(L"ﾌｫﾙﾀﾞ(" + folder + L")は存在しません。\n新たに作成しますか。",
                                              L"ﾌｫﾙﾀﾞ作成の確認", MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (answer != IDOK) {
        // The images waiting behind this one are not asked about again.
        if (FRecordingImages) FDeclinedFolder = folder;
        return;
    }
    if (!ui::ForceDirectories(folder)) {
        ui::Application().MessageBox(L"ﾌｫﾙﾀﾞを作成できませんでした。", L"Vantorel - ﾌｫﾙﾀﾞの作成", MB_OK | MB_ICONSTOP);
        firstName.clear();
        secondName.clear();
        return;
    }
    FFolderChanged = true;
}
