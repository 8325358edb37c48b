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

recording::TRecordNames TVantorelForm::BuildRecordFileNames(const std::wstring& windowName) {
    std::wstring folder = EditFolder.Text();
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
        EditFolder.SetText(folder);
    }
    const std::wstring number = FiveDigits(CSpinEditNo.Value());
    recording::TRecordNames names;
    if (windowName.empty() || !CMOptionWindowName->Checked()) {
        names.first = folder + EditName.Text() + number;
    } else {
        names.first = folder + windowName + number;
        names.second = folder + EditName.Text() + number;
        names.firstRefused = !recording::StaysInFolder(folder, windowName + number);
    }

    if (ui::DirectoryExists(folder) || folder == FDeclinedFolder) return names;
    int answer = ui::Application().MessageBox(L"ﾌｫﾙﾀﾞ(" + folder + L")は存在しません。\n新たに作成しますか。",
                                              L"ﾌｫﾙﾀﾞ作成の確認", MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (answer != IDOK) {
        // The images waiting behind this one are not asked about again.
        if (FRecordingImages) FDeclinedFolder = folder;
        return names;
    }
    if (!ui::ForceDirectories(folder)) {
        ui::Application().MessageBox(L"ﾌｫﾙﾀﾞを作成できませんでした。", L"Vantorel - ﾌｫﾙﾀﾞの作成", MB_OK | MB_ICONSTOP);
        return {};
    }
    FFolderChanged = true;
    return names;
}
