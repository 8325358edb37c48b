/*
 * Builds tabbed pages and a status bar on the common controls. A TTabSheet creates its window as a
 * child of its page control, fills the client area and registers through AddPage. The page control
 * keeps sheets in tab order, shows only the active one, and lays them out inside the tabs' area. A
 * tab click arrives as TCN_SELCHANGE in HandleNotify, and SetActivePage selects the tab itself.
 * Both go through SwitchTo, which hides the old sheet, shows the new one and calls their OnHide
 * and OnShow. TStatusBar sets its parts from widths that ToPixels scales, reapplies them when DPI
 * changes, and shows its Hint in a tooltip over the whole bar.
 */
#include "ui/ComCtrls.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace ui {

TTabSheet::TTabSheet(TPageControl* pageControl, const std::wstring& caption) : TWinContainer(pageControl) {
    CreateOwn(OwnWindowClass(L"TTabSheet"), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    SetAlign(TAlign::Client);
    // AddPage comes after CreateOwn, so the sheet already has a window to show or hide.
    pageControl->AddPage(this, caption);
}

TPageControl::TPageControl(TWinContainer* parent, TAlign align) : TWinContainer(parent) {
    CreateStock(
        WC_TABCONTROLW,
        TCS_BOTTOM | TCS_MULTILINE | TCS_HOTTRACK | TCS_SCROLLOPPOSITE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
        WS_EX_CONTROLPARENT);
    SetAlign(align);
}

void TPageControl::AddPage(TTabSheet* page, const std::wstring& caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    // The new tab's index equals pages_.size(), so tab order and pages_ stay in step.
    TabCtrl_InsertItem(Handle(), static_cast<int>(pages_.size()), &item);
    pages_.push_back(page);
    // Only the first sheet starts visible and active; later ones stay hidden until chosen.
    page->SetVisible(pages_.size() == 1);
    if (pages_.size() == 1) active_ = page;
    Realign();
}

RECT TPageControl::LayoutRect() const {
    RECT rc = TWinContainer::LayoutRect();
    // FALSE turns the control's rectangle into the display area below or above the tabs, where the
    // sheets are laid out.
    TabCtrl_AdjustRect(Handle(), FALSE, &rc);
    return rc;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    auto at = std::find(pages_.begin(), pages_.end(), page);
    // An unknown page or the active one does nothing. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so
    // SwitchTo is called here directly.
    if (page == active_ || at == pages_.end()) return;
    TabCtrl_SetCurSel(Handle(), static_cast<int>(at - pages_.begin()));
    SwitchTo(page);
}

void TPageControl::SwitchTo(TTabSheet* page) {
    // The old sheet is hidden and told first, then the new one is shown, realigned to the current
    // size and told.
    TTabSheet* old = std::exchange(active_, page);
    if (old) {
        old->SetVisible(false);
        if (old->OnHide) old->OnHide();
    }
    page->SetVisible(true);
    Realign();
    if (page->OnShow) page->OnShow();
}

LRESULT TPageControl::HandleNotify(NMHDR* header) {
    if (header->code == TCN_SELCHANGE) {
        int index = TabCtrl_GetCurSel(Handle());
        // The index is checked against pages_ and the active sheet is skipped, so a repeated
        // notification does not hide and show it again.
        if (index >= 0 && index < static_cast<int>(pages_.size()) && pages_[index] != active_) {
            SwitchTo(pages_[index]);
        }
    }
    return 0;
}

TStatusBar::TStatusBar(TWinContainer* parent, std::vector<int> panelWidths)
    : TControl(parent), widths_(std::move(panelWidths)) {
    InitBounds(0, 0, 0, 20);
    // CCS_NOPARENTALIGN and CCS_NORESIZE leave the bar's position and size to the align layout.
    CreateStock(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP);
    texts_.resize(widths_.size());
    ApplyParts();
    SetAlign(TAlign::Bottom);
    // The bar owns the tooltip. TTF_IDISHWND with the bar's handle as uId makes the whole bar one
    // tool, and TTF_SUBCLASS lets the tooltip see its mouse messages.
    tooltip_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                 Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    TTTOOLINFOW tool{sizeof(tool)};
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TStatusBar::ApplyParts() {
    // The last panel reaches to the right edge of the bar.
    std::vector<int> edges;
    // Widths {100, 50, 80} give right edges at ToPixels(100), ToPixels(150) and -1.
    int x = 0;
    for (size_t i = 0; i < widths_.size(); ++i) {
        x += widths_[i];
        edges.push_back(i + 1 == widths_.size() ? -1 : ToPixels(x));
    }
    ::SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::DpiChanged(int oldDpi, int newDpi) {
    TControl::DpiChanged(oldDpi, newDpi);
    ApplyParts();
}

void TStatusBar::SetPanelWidth(int index, int width) {
    // index must be below the number of widths given to the constructor.
    widths_[index] = width;
    ApplyParts();
}

void TStatusBar::SetPanelText(int index, const std::wstring& text, bool centered) {
    texts_[index] = text;
    // A leading tab centres the text in its panel.
    std::wstring shown = centered ? L"\t" + text : text;
    ::SendMessageW(Handle(), SB_SETTEXTW, index, reinterpret_cast<LPARAM>(shown.c_str()));
}

void TStatusBar::SetHint(const std::wstring& hint) {
    Hint = hint;
    // Only hwnd and uId are needed to name the tool the constructor added, whose text this
    // replaces.
    TTTOOLINFOW tool{sizeof(tool)};
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = const_cast<wchar_t*>(Hint.c_str());
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace ui
