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

void TVantorelForm::SetTrayTip(const std::wstring& tip) {
    NOTIFYICONDATAW data = TrayIconData(Handle());
    data.uFlags = NIF_TIP;
    lstrcpynW(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip));
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TVantorelForm::RemoveTrayIcon() {
    NOTIFYICONDATAW data = TrayIconData(Handle());
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

void TVantorelForm::RegisterHotKeys() {
    const auto heldBack = hotkeys::HeldBackForTyping(FHotKeyChoice, KeyboardLayout());
    const auto taken = FHotKeys.Register(Handle(), FHotKeyChoice.keys, heldBack);
    ShowHotKeysInMenus();
    ReportHotKeys(taken, heldBack);
}

void TVantorelForm::UnregisterHotKeys() { FHotKeys.UnregisterAll(); }

void TVantorelForm::ReportHotKeys(const std::vector<hotkeys::TCommand>& taken,
                                  const std::vector<hotkeys::TCommand>& heldBack) {
    std::wstring line;
    if (!taken.empty()) line = hotkeys::KeysText(FHotKeyChoice.keys, taken) + L" は他のプログラムが使用中です";
    if (!heldBack.empty()) {
        if (!line.empty()) line += L"。";
        line += hotkeys::KeysText(FHotKeyChoice.keys, heldBack) +
                L" は文字の入力に使われるため登録していません (ホットキーの設定で確認してください)";
    }
    if (line.empty()) return;
    ShowStatusLine(line);
    ShowTrayBalloon(line);
}

void TVantorelForm::ShowTrayBalloon(const std::wstring& text) {
    NOTIFYICONDATAW data = TrayIconData(Handle());
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    lstrcpynW(data.szInfoTitle, ui::Application().Title().c_str(), ARRAYSIZE(data.szInfoTitle));
    lstrcpynW(data.szInfo, text.c_str(), ARRAYSIZE(data.szInfo));
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
}
