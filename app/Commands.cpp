// Hotkeys, the tray icon, and the commands that only show, hide or close the window.
#include "about/AboutBox.h"
#include "app/SingleCopy.h"
#include "app/VantorelMainForm.h"
#include "ui/Application.h"

namespace {

bool IsViewerPage(const TVantorelForm& form) { return form.PageControlVantorel.ActivePage() == &form.TabSheetViewer; }

}  // namespace

void TVantorelForm::WMHotKey(ui::TMessage& msg) {
    const WORD key = HIWORD(msg.LParam);
    if (key != 'Q' && IsViewerPage(*this)) {
        if (key == 'H') return;
        PageControlVantorel.SetActivePage(&TabSheetClipBoard);
    }
    const std::pair<char, ui::TMenuItem*> commands[] = {
        {'A', CMCaptureActiveWindow},
        {'R', CMCaptureRectangle},
        {'W', CMCaptureSelectWindow},
        {'B', CMCaptureDelayActiveWindow},
        {'S', CMCaptureDelayRectangle},
        {'X', CMCaptureDelaySelectWindow},
        {'G', CMFileStart},
        {'V', CMFileViewer},
    };
    for (const auto& [letter, item] : commands) {
        if (key == letter) item->Click();
    }
    if (key == 'Q') {
        ShowInFront();
    } else if (key == 'H') {
        Hide();
    }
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
    return FPrintForm ? FPrintForm->Handle() : FAboutBox ? FAboutBox->Handle() : Handle();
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
