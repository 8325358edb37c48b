// Hotkeys, the tray icon, and the commands that only show, hide or close the window.
#include "about/AboutBox.h"
#include "app/SingleCopy.h"
#include "app/VantorelMainForm.h"
#include "ui/Application.h"
#include "ui/IniFile.h"

namespace {

bool IsViewerPage(const TVantorelForm& form) { return form.PageControlVantorel.ActivePage() == &form.TabSheetViewer; }

}  // namespace

void TVantorelForm::WMHotKey(ui::TMessage& msg) {
    using hotkeys::TCommand;
    // The id tells the command: the user chooses the keys.
    if (msg.WParam >= static_cast<WPARAM>(hotkeys::kCommandCount)) return;
    const auto command = static_cast<TCommand>(msg.WParam);
    if (command != TCommand::Show && IsViewerPage(*this)) {
        if (command == TCommand::Hide) return;
        PageControlVantorel.SetActivePage(&TabSheetClipBoard);
    }
    if (command == TCommand::Show) {
        ShowInFront();
    } else if (ui::TMenuItem* item = MenuItemsOf(command).main) {
        item->Click();
    }
}

void TVantorelForm::CMFileHotKeysClick() {
    // While the dialog is open, pressed combinations go to its controls, not to the commands.
    UnregisterHotKeys();
    {
        hotkeys::THotKeyDialog dialog(this, FHotKeyChoice.keys, ReservedMenuKeys(), KeyboardLayout(),
                                      [this](const hotkeys::TKeys& keys) { return ApplyHotKeys(keys); });
        ui::ShowModalAs(dialog, FHotKeyDialog);
    }
    RegisterHotKeys();
}

std::vector<hotkeys::TCommand> TVantorelForm::ApplyHotKeys(const hotkeys::TKeys& keys) {
    FHotKeyChoice.keys = keys;
    FHotKeyChoice.chosen.fill(true);
    try {
        ui::TIniFile ini(FIniFileName);
        hotkeys::WriteChoice(ini, keys);
        ini.UpdateFile();
    } catch (const std::exception& e) {
        // Still in effect for this run; the settings are written again at exit.
        ui::Application().ShowException(e);
    }
    // Registered to learn which keys another program holds; for good once the dialog is closed.
    const auto taken = FHotKeys.Register(Handle(), keys);
    FHotKeys.UnregisterAll();
    return taken;
}

void TVantorelForm::ShowInFront() {
    if (!Visible()) {
        Show();
        FViewerActive = IsViewerPage(*this);
    }
    if (::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    ::SetForegroundWindow(FrontWindow());
}

HWND TVantorelForm::FrontWindow() const {
    if (FPrintForm) return FPrintForm->Handle();
    if (FAboutBox) return FAboutBox->Handle();
    if (FHotKeyDialog) return FHotKeyDialog->Handle();
    return Handle();
}

void TVantorelForm::WMShowRunningCopy(ui::TMessage& msg) {
    // A copy on its way out does not come back: the later copy waits until it has written
    // its files, then runs itself.
    if (Closing()) return;
    ShowInFront();
    msg.Result = startup::kShownReply;
}

void TVantorelForm::WMTrayNotify(ui::TMessage& msg) {
    if (Visible()) ::SetForegroundWindow(FrontWindow());
    switch (msg.LParam) {
        case WM_LBUTTONDOWN:
            if (!Visible())
                Show();
            else if (!IsViewerPage(*this))
                Hide();
            break;
        case WM_RBUTTONDOWN: {
            POINT at;
            ::GetCursorPos(&at);
            TaskbarMenu.Popup(Handle(), at.x, at.y);
            break;
        }
    }
}

void TVantorelForm::FormKeyUp(WORD& key, unsigned) {
    if (FPickMode && key == VK_ESCAPE) CancelWindowPick();
}

void TVantorelForm::CMWindowHideClick() { Hide(); }

void TVantorelForm::CMFileExitClick() { ::PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void TVantorelForm::CMFileViewerClick() {
    FViewerActive = IsViewerPage(*this);
    PageControlVantorel.SetActivePage(&TabSheetViewer);
    Show();
}

void TVantorelForm::SetViewerMenuItemsVisible(bool visible) {
    for (ui::TMenuItem* item : viewerHiddenItems_) item->SetVisible(visible);
}

void TVantorelForm::TabSheetViewerHide() {
    SetViewerMenuItemsVisible(true);
    FViewerActive = false;
}
