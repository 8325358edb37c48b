// The candidate file names of one recorded image, and the recording folder's creation.
#include "app/VantorelMainForm.h"
#include "ui/Application.h"
#include "ui/FileIO.h"
#include "ui/Folders.h"
#include "ui/Text.h"

namespace {

// ".BMP", ".JPG" and ".PNG" alike.
constexpr size_t kExtensionLength = 4;

std::wstring FiveDigits(int number) {
    std::wstring text = L"00000" + std::to_wstring(number);
    return text.substr(text.size() - 5);
}

}  // namespace

recording::TRecordNames TVantorelForm::BuildRecordFileNames(const std::wstring& windowName) {
    // The field shows the folder the images really go to.
    const std::wstring folder = ui::IncludeTrailingBackslash(ui::WithoutTrailingDotsAndBlanks(EditFolder.Text()));
    if (folder != EditFolder.Text()) EditFolder.SetText(folder);
    const std::wstring number = FiveDigits(CSpinEditNo.Value());
    recording::TRecordNames names;
    auto numbered = [&](const std::wstring& name, bool& shortened) {
        return recording::NumberedName(name, number, kExtensionLength + ui::kTemporaryNameRoom, shortened);
    };
    if (windowName.empty() || !CMOptionWindowName->Checked()) {
        names.first = folder + numbered(EditName.Text(), names.firstShortened);
    } else {
        const std::wstring titled = numbered(windowName, names.firstShortened);
        names.first = folder + titled;
        names.second = folder + numbered(EditName.Text(), names.secondShortened);
        names.firstRefused = !recording::StaysInFolder(folder, titled);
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
