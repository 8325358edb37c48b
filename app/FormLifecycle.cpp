// Start-up and shutdown of the main window.
#include <windows.h>
#include <shellapi.h>

#include "app/VantorelMainForm.h"
#include "resources/Pictures.h"
#include "ui/Application.h"
#include "ui/FileIO.h"
#include "ui/Screen.h"
#include "ui/Text.h"

namespace {

// Runs one step; a failure is shown in the standard error box and the sequence goes on.
template <typename Step>
void RunStep(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ui::Application().ShowException(e);
    }
}

NOTIFYICONDATAW TrayIconData(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

}  // namespace

void TVantorelForm::FormCreate() {
    ui::Application().HelpFile = ui::ChangeFileExt(ui::Application().ExeName(), L".HLP");
    RunStep([this] { LoadSettings(); });
    // A run killed while writing an image leaves its hidden temporary in the folder.
    RunStep([this] { ui::DeleteLeftoverTemporaries(EditFolder.Text()); });
    RunStep([this] { MakeCursor(); });
    RunStep([this] { AddTrayIcon(); });
    RunStep([this] { RegisterHotKeys(); });
    FNextClipboardViewer = ::SetClipboardViewer(Handle());
}

void TVantorelForm::FormDestroy() {
    // The settings and history writes may fail; the tray icon, the hotkeys and the place in
    // the viewer chain are given back whatever happens to them.
    struct ReleaseSystemResources {
        TVantorelForm* form;
        ~ReleaseSystemResources() {
            form->RemoveTrayIcon();
            form->UnregisterHotKeys();
            ::ChangeClipboardChain(form->Handle(), form->FNextClipboardViewer);
        }
    } release{this};
    SaveSettings();
}

void TVantorelForm::EndSession() {
    // The process may be ended as soon as the notice returns: shut down now, as a close does.
    Release();
    if (ui::Application().MainForm() == this) ui::Application().Terminate();
}

void TVantorelForm::AddTrayIcon() {
    NOTIFYICONDATAW data = TrayIconData(Handle());
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYNOTIFY;
    data.hIcon = smallIcon_.get();
    lstrcpynW(data.szTip, ui::Application().Title().c_str(), ARRAYSIZE(data.szTip));
    ::Shell_NotifyIconW(NIM_ADD, &data);
}

void TVantorelForm::RemoveTrayIcon() {
    NOTIFYICONDATAW data = TrayIconData(Handle());
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

void TVantorelForm::RegisterHotKeys() {
    FHotKeysRegistered = ::RegisterHotKey(Handle(), 0, MOD_CONTROL | MOD_ALT, kHotKeyKeys[0]) != FALSE;
    if (!FHotKeysRegistered) return;
    for (int id = 1; id < 10; ++id) ::RegisterHotKey(Handle(), id, MOD_CONTROL | MOD_ALT, kHotKeyKeys[id]);
}

void TVantorelForm::UnregisterHotKeys() {
    if (!FHotKeysRegistered) return;
    for (int id = 9; id >= 0; --id) ::UnregisterHotKey(Handle(), id);
    FHotKeysRegistered = false;
}
