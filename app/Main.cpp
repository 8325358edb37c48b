#include <windows.h>

#include <cwchar>

#include "app/SingleCopy.h"
#include "app/VantorelMainForm.h"
#include "clipboard/BitmapReader.h"
#include "settings/DataPlaces.h"
#include "ui/Application.h"
#include "ui/FileSystem.h"
#include "ui/Text.h"

namespace {

// The settings file this copy is to use. When the per-user folder cannot be found, the
// start-up reports that; the copies beside the executable are told apart meanwhile.
std::wstring SettingsFileOf(const std::wstring& exePath) {
    try {
        return settings::DataPlacesFor(exePath).settingsFile;
    } catch (const std::exception&) {
        return ui::ChangeFileExt(ui::ExpandFileName(exePath), L".INI");
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    // The helper that reads other programs' clipboard bitmaps shows nothing and claims nothing.
    if (std::wcscmp(commandLine, clipboard::kBitmapReaderSwitch) == 0) return clipboard::RunBitmapReader();
    ui::TApplication& app = ui::Application();
    try {
        app.SetTitle(L"Vantorel");
        // Settled before anything is read, shown or registered.
        startup::TSingleCopy copy(SettingsFileOf(app.ExeName()));
        switch (copy.Claim()) {
            case startup::TClaim::Run:
                break;
            case startup::TClaim::ShownRunningCopy:
                return 0;
            case startup::TClaim::RunningCopyUnreachable:
                return 1;
        }
        app.Initialize();
        TVantorelForm form;
        app.SetMainForm(&form);
        form.FormCreate();
        copy.Publish(form.Handle());
        app.Run();
        // A copy started from now on waits for the files written next, then runs itself.
        copy.Withdraw();
        form.Release();
    } catch (const std::exception& e) {
        app.ShowException(e);
    }
    return 0;
}
