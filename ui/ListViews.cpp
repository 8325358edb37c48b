/*
 * Wraps the common tree-view and list-view controls. TListView keeps its column captions and
 * widths in columns_ and defaults to report view. Its messages go through Perform, which calls the
 * class's own window procedure directly instead of sending them to the window. CreateWnd inserts
 * the columns and must run again after the window is recreated; RecreateWnd does this and also
 * restores the extended styles and any suspended drawing. updating_ counts nested BeginUpdate
 * calls.
 */
#include "ui/ListViews.h"

#include <commctrl.h>

namespace ui {

namespace {
constexpr DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP;
}

TTreeView::TTreeView(TWinContainer* parent, TAlign align, int height) : TControl(parent) {
    InitBounds(0, 0, 100, height);
    CreateStock(WC_TREEVIEWW, kTreeStyle, WS_EX_CLIENTEDGE);
    SetAlign(align);
}

void TTreeView::RecreateTree() { RecreateStock(); }

TListView::TListView(TWinContainer* parent, TAlign align, const Columns& columns)
    : TListView(parent, align, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, columns) {}

TListView::TListView(TWinContainer* parent, TAlign align, DWORD style, Columns columns)
    : TControl(parent), columns_(std::move(columns)) {
    InitBounds(0, 0, 100, 100);
    CreateListWindow(style, WS_EX_CLIENTEDGE);
    // Columns are added as soon as the window exists; the qualified name makes this a non-virtual
    // call.
    TListView::CreateWnd();
    SetAlign(align);
}

void TListView::CreateListWindow(DWORD style, DWORD exStyle) {
    CreateStock(WC_LISTVIEWW, style, exStyle);
    // Taken from the window class rather than the window, so later subclassing of this window does
    // not change the procedure Perform calls.
    stockProc_ = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(Handle(), GCLP_WNDPROC));
}

LRESULT TListView::Perform(UINT msg, WPARAM wp, LPARAM lp) const {
    return ::CallWindowProcW(stockProc_, Handle(), msg, wp, lp);
}

int TListView::InsertItem(LVITEMW& item) {
    return static_cast<int>(Perform(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void TListView::SetItemText(int item, int column, const std::wstring& text) {
    LVITEMW data{};
    data.iSubItem = column;
    data.pszText = const_cast<wchar_t*>(text.c_str());
    Perform(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data));
}

void TListView::DeleteAllItems() { Perform(LVM_DELETEALLITEMS); }

void TListView::SortItems(PFNLVCOMPARE compare, LPARAM data) {
    // LVM_SORTITEMS takes the caller's data in wParam and the compare function in lParam.
    Perform(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare));
}

void TListView::SizeColumn(int column, int width) {
    Perform(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

void TListView::CreateWnd() {
    int index = 0;
    // Columns are inserted in order, at indices counting up from 0.
    for (const auto& [caption, width] : columns_) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        column.cx = width;
        Perform(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&column));
    }
}

int TListView::Count() const { return static_cast<int>(Perform(LVM_GETITEMCOUNT)); }

// The column count is read from the list's header control.
int TListView::ColumnCount() const { return Header_GetItemCount(reinterpret_cast<HWND>(Perform(LVM_GETHEADER))); }

int TListView::Selected() const {
    // Searching from -1 starts at the first item, so the result is the first selected item, or -1
    // when none is selected.
    return static_cast<int>(Perform(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}

void TListView::SetSelected(int item) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Item -1 means every item: a zero state under this mask clears selection and focus on all of
    // them.
    Perform(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    // Setting the state equal to the mask makes the next call select and focus the item.
    state.state = state.stateMask;
    if (item < 0) return;
    Perform(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    // FALSE asks for the item to be scrolled fully into view.
    Perform(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

LPARAM TListView::ItemData(int item) const {
    LVITEMW data{};
    data.mask = LVIF_PARAM;
    data.iItem = item;
    // A failed query, such as for a missing item, gives 0, the same as data that is 0.
    return Perform(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)) ? data.lParam : 0;
}

std::wstring TListView::ItemText(int item, int column) const {
    // The control says how much it copied, not how long the text is: grow until it fits.
    for (int size = 256;; size *= 2) {
        std::wstring text(static_cast<size_t>(size), L'\0');
        LVITEMW data{};
        data.iSubItem = column;
        data.pszText = text.data();
        data.cchTextMax = size;
        auto length =
            static_cast<int>(Perform(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data)));
        // A length of size - 1 may mean the text was cut, so the buffer doubles. For example, a
        // 300-character text gives 255 in 256 slots and then 300 in 512.
        if (length < size - 1) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
    }
}

namespace {
constexpr DWORD kViewStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
}

TViewStyle TListView::ViewStyle() const {
    // Only the view bits are compared; an unknown value reads as Icon.
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE)) & LVS_TYPEMASK;
    for (int i = 0; i < 4; ++i) {
        if (kViewStyles[i] == style) return static_cast<TViewStyle>(i);
    }
    return TViewStyle::Icon;
}

void TListView::SetViewStyle(TViewStyle viewStyle) {
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    // Replaces only the view bits. TViewStyle's values index kViewStyles in the same order.
    style = (style & ~LVS_TYPEMASK) | kViewStyles[static_cast<int>(viewStyle)];
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
}

void TListView::BeginUpdate() {
    if (updating_++ == 0) ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListView::EndUpdate() {
    // Here an EndUpdate without a matching BeginUpdate is ignored.
    if (updating_ == 0 || --updating_ > 0) return;
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::RecreateWnd() {
    // The extended list styles are read before the window goes and set again on the new one.
    auto listExStyle = static_cast<DWORD>(Perform(LVM_GETEXTENDEDLISTVIEWSTYLE));
    RecreateStock();
    Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(listExStyle));
    // The new window draws normally, so a pending BeginUpdate is applied to it again.
    if (updating_) ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    CreateWnd();
}

LRESULT TListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The items go while the window is still ours, so their delete notifications reach us.
    if (msg == WM_DESTROY) DeleteAllItems();
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
