// The main menu and the tray menu. Items whose commands are not built yet do nothing.
#include "app/StartWithWindows.h"
#include "app/VantorelMainForm.h"
#include "ui/Application.h"

using ui::ssAlt;
using ui::ssCtrl;
using ui::ssShift;

namespace {
// The character is used directly as the virtual-key code, so only capital letters and digits give
// the key they name; CtrlAlt('G') gives key 0x47 with Ctrl and Alt.
constexpr ui::TShortCut CtrlAlt(char key) { return {static_cast<WORD>(key), ssCtrl | ssAlt}; }
}  // namespace

// Fills both menus and keeps item pointers in the fields that MenuItemsOf, ShowHotKeysInMenus,
// ReservedMenuKeys and the viewer hiding rely on, so it must run before any of them. The shortcuts
// given here are only starting values for items tied to hotkey commands: ShowHotKeysInMenus
// overwrites them with the chosen keys.
void TVantorelForm::BuildMenus() {
    ui::TMenuItem& main = MainMenu1.Items();
    CMFile = main.Add(L"ﾌｧｲﾙ(&F)");
    CMFileStart = CMFile->Add(L"記録開始(&S)", CtrlAlt('G'), [this] { CMFileStartClick(); });
    CMFileViewer = CMFile->Add(L"ﾋﾞｭｰﾜｰ(&V)", CtrlAlt('V'), [this] { CMFileViewerClick(); });
    CMFile->Add(L"-");
    CMFileStartWithWindows = CMFile->Add(L"Windows 起動時に実行(&W)", {}, [this] { CMFileStartWithWindowsClick(); });
    // The mark starts from the registry; WMInitMenuPopup reads it again each time a menu opens.
    CMFileStartWithWindows->SetChecked(startup::IsRegistered(ui::Application().ExeName()));
    CMFileHotKeys = CMFile->Add(L"ホットキーの設定(&K)...", {}, [this] { CMFileHotKeysClick(); });
    CMFile->Add(L"-");
    // Alt+F4 stays fixed: it is one of the reserved keys that ReservedMenuKeys reports.
    CMFileExit = CMFile->Add(L"終了(&X)", {VK_F4, ssAlt}, [this] { CMFileExitClick(); });

    CMEdit = main.Add(L"編集(&E)");
    CMEditClearImage = CMEdit->Add(L"ｲﾒｰｼﾞ消去(&C)", {VK_F3, ssShift}, [this] { CMEditClearImageClick(); });

    CMCapture = main.Add(L"ｷｬﾌﾟﾁｬ(&C)");
    CMCaptureActiveWindow = CMCapture->Add(L"ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ(&A)", CtrlAlt('A'), [this] { CMCaptureActiveWindowClick(); });
    CMCaptureSelectWindow = CMCapture->Add(L"指定ｳｨﾝﾄﾞｳ(&W)", CtrlAlt('W'), [this] { CMCaptureSelectWindowClick(); });
    CMCaptureRectangle = CMCapture->Add(L"矩形領域(&R)", CtrlAlt('R'), [this] { CMCaptureRectangleClick(); });
    CMCaptureLastRectangle =
        CMCapture->Add(L"前回の矩形領域(&L)", CtrlAlt('L'), [this] { CMCaptureLastRectangleClick(); });
    CMCapture->Add(L"-");
    CMCaptureDelayActiveWindow =
        CMCapture->Add(L"ﾃﾞｨﾚｲ ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ", CtrlAlt('B'), [this] { CMCaptureDelayActiveWindowClick(); });
    CMCaptureDelaySelectWindow =
        CMCapture->Add(L"ﾃﾞｨﾚｲ 指定ｳｨﾝﾄﾞｳ", CtrlAlt('X'), [this] { CMCaptureDelaySelectWindowClick(); });
    CMCaptureDelayRectangle =
        CMCapture->Add(L"ﾃﾞｨﾚｲ 矩形領域", CtrlAlt('S'), [this] { CMCaptureDelayRectangleClick(); });
    CMCapture->Add(L"-");
    // The options submenu sits inside the capture menu, so it is hidden along with CMCapture on
    // the viewer page.
    CMOption = CMCapture->Add(L"ｵﾌﾟｼｮﾝ(&O)");
    CMOptionToolBar = CMOption->Add(L"ﾂｰﾙﾊﾞｰ表示(&B)", {}, [this] { CMOptionToolBarClick(); });
    // CMOptionToolBarClick flips this mark and then sets the toolbar panel's visibility from it,
    // so the mark starts on.
    CMOptionToolBar->SetChecked(true);
    // CMOptionWindowNameClick copies this item's mark to TaskMenuWindowName, keeping both menus in
    // step.
    CMOptionWindowName = CMOption->Add(L"ｳｨﾝﾄﾞｳ名優先(&W)", CtrlAlt('N'), [this] { CMOptionWindowNameClick(); });
    CMOptionSelectFirst = CMOption->Add(L"範囲を先に選ぶ", {}, [this] { CMOptionSelectFirstClick(); });

    CMWindow = main.Add(L"ｳｨﾝﾄﾞｳ(&W)");
    CMWindowHide = CMWindow->Add(L"非表示(&H)", CtrlAlt('H'), [this] { CMWindowHideClick(); });

    CMHelp = main.Add(L"ﾍﾙﾌﾟ(&H)");
    CMHelpIndex = CMHelp->Add(L"ﾄﾋﾟｯｸの検索(&H)", {}, [this] { CMHelpIndexClick(); });
    CMHelp->Add(L"-");
    CMHelpAbout = CMHelp->Add(L"ﾊﾞｰｼﾞｮﾝ情報(&A)", {}, [this] { CMHelpAboutClick(); });

    // The tray menu shows the shortcuts; the keys themselves are the hotkeys and the main menu's.
    ui::TMenuItem& tray = TaskbarMenu.Items();
    // Each tray item calls the same handler as its main-menu twin, so both behave alike.
    TaskMenuStart = tray.Add(L"記録開始(&G)", CtrlAlt('G'), [this] { CMFileStartClick(); });
    TaskMenuViewer = tray.Add(L"ﾋﾞｭｰﾜｰ(V)...", CtrlAlt('V'), [this] { CMFileViewerClick(); });
    // Hides the window like its main-menu twin of the same caption and shortcut.
    TaskMenuWindowHide = tray.Add(L"非表示(&H)", CtrlAlt('H'), [this] { CMWindowHideClick(); });
    // This separator is kept in a field so the loop below can leave it visible; the unnamed
    // separators further down are hidden.
    TaskMenuSep1 = tray.Add(L"-");
    TaskMenuWindowName = tray.Add(L"ｳｨﾝﾄﾞｳ名優先(&W)", CtrlAlt('N'), [this] { CMOptionWindowNameClick(); });
    tray.Add(L"-");
    TaskMenuActiveWindow = tray.Add(L"ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ(&A)", CtrlAlt('A'), [this] { CMCaptureActiveWindowClick(); });
    TaskMenuSelectWindow = tray.Add(L"指定ｳｨﾝﾄﾞｳ(&W)", CtrlAlt('W'), [this] { CMCaptureSelectWindowClick(); });
    TaskMenuRectangle = tray.Add(L"矩形領域(&R)", CtrlAlt('R'), [this] { CMCaptureRectangleClick(); });
    TaskMenuLastRectangle = tray.Add(L"前回の矩形領域(&L)", CtrlAlt('L'), [this] { CMCaptureLastRectangleClick(); });
    tray.Add(L"-");
    TaskMenuDelayActiveWindow =
        tray.Add(L"ﾃﾞｨﾚｲ・ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ(&B)", CtrlAlt('B'), [this] { CMCaptureDelayActiveWindowClick(); });
    TaskMenuDelaySelectWindow =
        tray.Add(L"ﾃﾞｨﾚｲ・指定ｳｨﾝﾄﾞｳ(X)", CtrlAlt('X'), [this] { CMCaptureDelaySelectWindowClick(); });
    TaskMenuDelayRectangle = tray.Add(L"ﾃﾞｨﾚｲ・矩形領域(&S)", CtrlAlt('S'), [this] { CMCaptureDelayRectangleClick(); });
    tray.Add(L"-");
    TaskMenuExit = tray.Add(L"終了(&E)", {}, [this] { CMFileExitClick(); });

    // Assignment replaces the list. Counting the tray's 16 entries, all but start, viewer, the
    // first separator and exit are added, so 12 tray entries plus 3 main menus are hidden on the
    // viewer page.
    viewerHiddenItems_ = {CMCapture, CMEdit, CMWindow};
    for (const auto& item : tray.Items()) {
        ui::TMenuItem* i = item.get();
        if (i != TaskMenuStart && i != TaskMenuViewer && i != TaskMenuSep1 && i != TaskMenuExit) {
            viewerHiddenItems_.push_back(i);
        }
    }
}

// Gives the main-menu and tray items that carry a hotkey command. Show has no item and gets two
// nulls, which is why WMHotKey calls ShowInFront for it instead of clicking.
TVantorelForm::TCommandItems TVantorelForm::MenuItemsOf(hotkeys::TCommand command) const {
    using hotkeys::TCommand;
    switch (command) {
        case TCommand::ActiveWindow:
            return {CMCaptureActiveWindow, TaskMenuActiveWindow};
        case TCommand::Rectangle:
            return {CMCaptureRectangle, TaskMenuRectangle};
        case TCommand::SelectWindow:
            return {CMCaptureSelectWindow, TaskMenuSelectWindow};
        case TCommand::DelayActiveWindow:
            return {CMCaptureDelayActiveWindow, TaskMenuDelayActiveWindow};
        case TCommand::DelayRectangle:
            return {CMCaptureDelayRectangle, TaskMenuDelayRectangle};
        case TCommand::DelaySelectWindow:
            return {CMCaptureDelaySelectWindow, TaskMenuDelaySelectWindow};
        case TCommand::Recording:
            return {CMFileStart, TaskMenuStart};
        case TCommand::Viewer:
            return {CMFileViewer, TaskMenuViewer};
        case TCommand::Hide:
            return {CMWindowHide, TaskMenuWindowHide};
        case TCommand::LastRectangle:
            return {CMCaptureLastRectangle, TaskMenuLastRectangle};
        case TCommand::Show:
            break;
    }
    return {};
}

void TVantorelForm::ShowHotKeysInMenus() {
    for (const hotkeys::TCommandInfo& info : hotkeys::Commands()) {
        // The chosen keys are indexed by the command's enum value, so their order must follow
        // TCommand.
        const ui::TShortCut shortCut = hotkeys::ShortCutOf(FHotKeyChoice.keys[static_cast<int>(info.command)]);
        const TCommandItems items = MenuItemsOf(info.command);
        // Setting both twins makes the tray menu show the current hotkey too; null items, as for
        // Show, are skipped.
        for (ui::TMenuItem* item : {items.main, items.tray}) {
            if (item) item->SetShortCut(shortCut);
        }
    }
}

std::vector<hotkeys::TReservedKey> TVantorelForm::ReservedMenuKeys() const {
    std::vector<hotkeys::TReservedKey> reserved;
    // These three items keep fixed shortcuts that are not hotkeys, and are handed to the hotkey
    // dialog as reserved keys.
    for (const ui::TMenuItem* item : {CMOptionWindowName, CMFileExit, CMEditClearImage}) {
        std::wstring name = item->Caption();
        // The access-key part is cut off: "終了(&X)" gives "終了". With no "(&", find returns npos and
        // the whole caption stays.
        name = name.substr(0, name.find(L"(&"));
        reserved.push_back({hotkeys::FromShortCut(item->ShortCut()), name});
    }
    return reserved;
}
