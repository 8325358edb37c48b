/*
 * Wraps the system LISTBOX, sending a message for each operation. params_ chooses styles at
 * creation and later chooses which selection messages to use, because single-selection and
 * extended-selection lists answer different ones. Command notifications arrive through
 * HandleCommand and become the virtual SelectionChanged and DblClick, which run OnClick and
 * OnDblClick. updating_ counts nested BeginUpdate calls, so only the outermost pair stops and
 * restarts drawing.
 */
#include "ui/ListBox.h"

#include <windows.h>

namespace ui {

TListBox::TListBox(TWinContainer* parent, int left, int top, int width, int height, Params params)
    : TControl(parent), params_(params) {
    InitBounds(left, top, width, height);
    // LBS_NOTIFY makes the list send LBN_SELCHANGE and LBN_DBLCLK. LBS_NOINTEGRALHEIGHT keeps the
    // given height instead of shrinking it to whole items.
    DWORD style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
    if (params.multiSelect) style |= LBS_EXTENDEDSEL;
    if (params.sorted) style |= LBS_SORT;
    // LBS_HASSTRINGS keeps the texts stored in an owner-drawn list, so Item and sorting still
    // work.
    if (params.ownerDraw) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (params.horizontalScroll) style |= WS_HSCROLL;
    CreateStock(L"LISTBOX", style, WS_EX_CLIENTEDGE);
}

int TListBox::Count() const { return static_cast<int>(::SendMessageW(Handle(), LB_GETCOUNT, 0, 0)); }

std::wstring TListBox::Item(int index) const {
    LRESULT n = ::SendMessageW(Handle(), LB_GETTEXTLEN, index, 0);
    if (n == LB_ERR) return {};
    // One more character for the terminating null that LB_GETTEXT writes.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = ::SendMessageW(Handle(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // Cuts the string to the copied length, dropping the null; an error leaves it empty.
    text.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    return text;
}

LPARAM TListBox::ItemData(int index) const { return ::SendMessageW(Handle(), LB_GETITEMDATA, index, 0); }

int TListBox::Add(const std::wstring& text, LPARAM data) {
    auto at = static_cast<int>(::SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // Failures (LB_ERR, LB_ERRSPACE) are negative, and the data is attached only to an item that
    // was added.
    if (at < 0) return -1;
    ::SendMessageW(Handle(), LB_SETITEMDATA, at, data);
    return at;
}

void TListBox::Delete(int index) { ::SendMessageW(Handle(), LB_DELETESTRING, index, 0); }

void TListBox::Clear() { ::SendMessageW(Handle(), LB_RESETCONTENT, 0, 0); }

int TListBox::ItemIndex() const {
    if (!params_.multiSelect) return static_cast<int>(::SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
    // An empty list is checked first, so it gives -1 whatever the caret query would report.
    return Count() > 0 ? static_cast<int>(::SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0)) : -1;
}

void TListBox::SetItemIndex(int index) {
    // Any index out of range means no selection. For example, index 5 in a list of 3 items clears
    // the selection.
    if (index < 0 || index >= Count()) index = -1;
    if (!params_.multiSelect) {
        ::SendMessageW(Handle(), LB_SETCURSEL, index, 0);
        return;
    }
    ::SendMessageW(Handle(), LB_SETSEL, FALSE, -1);
    if (index < 0) return;
    ::SendMessageW(Handle(), LB_SETSEL, TRUE, index);
    ::SendMessageW(Handle(), LB_SETCARETINDEX, index, FALSE);
}

bool TListBox::Selected(int index) const { return ::SendMessageW(Handle(), LB_GETSEL, index, 0) > 0; }

void TListBox::SetSelected(int index, bool selected) {
    if (params_.multiSelect) {
        ::SendMessageW(Handle(), LB_SETSEL, selected, index);
    } else if (selected) {
        SetItemIndex(index);
    } else if (ItemIndex() == index) {
        SetItemIndex(-1);
    }
}

int TListBox::SelCount() const {
    if (params_.multiSelect) return static_cast<int>(::SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
    return ItemIndex() >= 0 ? 1 : 0;
}

void TListBox::BeginUpdate() {
    // Only the first of nested calls turns drawing off.
    if (updating_++ == 0) ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListBox::EndUpdate() {
    // Only the outermost EndUpdate turns drawing back on and repaints the whole list.
    if (--updating_ > 0) return;
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListBox::SetItemHeight(int height) { ::SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, height); }

void TListBox::SetScrollWidth(int width) { ::SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, width, 0); }

void TListBox::SelectionChanged() {
    if (OnClick) OnClick();
}

void TListBox::DblClick() {
    if (OnDblClick) OnDblClick();
}

void TListBox::HandleCommand(WORD code) {
    if (code == LBN_SELCHANGE) SelectionChanged();
    if (code == LBN_DBLCLK) DblClick();
}

// An enabled list returns no brush, which leaves its colours to the default handling.
HBRUSH TListBox::CtlColor(HDC dc) {
    // A disabled list still shows its items, in grey, so that they can be read but not chosen.
    if (Enabled()) return nullptr;
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

LRESULT TListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The list selects the item and reports the double-click itself (LBN_DBLCLK).
    if (msg == WM_LBUTTONDBLCLK) return DefaultProc(msg, wp, lp);
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
