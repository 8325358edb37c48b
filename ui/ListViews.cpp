#include "ui/ListViews.h"

#include <commctrl.h>

namespace ui {

TTreeView::TTreeView(TWinContainer* parent, TAlign align, int height) : TControl(parent) {
    bounds_ = {0, 0, 100, height};
    CreateStock(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
                WS_EX_CLIENTEDGE);
    SetAlign(align);
}

TListView::TListView(TWinContainer* parent, TAlign align, const Columns& columns)
    : TListView(parent, align, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, columns) {}

TListView::TListView(TWinContainer* parent, TAlign align, DWORD style, Columns columns)
    : TControl(parent), columns_(std::move(columns)) {
    bounds_ = {0, 0, 100, 100};
    CreateStock(WC_LISTVIEWW, style, WS_EX_CLIENTEDGE);
    TListView::CreateWnd();
    SetAlign(align);
}

void TListView::CreateWnd() {
    int index = 0;
    for (const auto& [caption, width] : columns_) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        column.cx = width;
        ListView_InsertColumn(Handle(), index++, &column);
    }
}

int TListView::Count() const { return ListView_GetItemCount(Handle()); }

int TListView::ColumnCount() const { return Header_GetItemCount(ListView_GetHeader(Handle())); }

int TListView::Selected() const { return ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); }

void TListView::SetSelected(int item) {
    ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0) ListView_SetItemState(Handle(), item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LPARAM TListView::ItemData(int item) const {
    LVITEMW data{};
    data.mask = LVIF_PARAM;
    data.iItem = item;
    return ListView_GetItem(Handle(), &data) ? data.lParam : 0;
}

std::wstring TListView::ItemText(int item, int column) const {
    // The control says how much it copied, not how long the text is: grow until it fits.
    for (int size = 256;; size *= 2) {
        std::wstring text(static_cast<size_t>(size), L'\0');
        LVITEMW data{};
        data.iSubItem = column;
        data.pszText = text.data();
        data.cchTextMax = size;
        auto length = static_cast<int>(
            ::SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data)));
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
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE)) & LVS_TYPEMASK;
    for (int i = 0; i < 4; ++i) {
        if (kViewStyles[i] == style) return static_cast<TViewStyle>(i);
    }
    return TViewStyle::Icon;
}

void TListView::SetViewStyle(TViewStyle viewStyle) {
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    style = (style & ~LVS_TYPEMASK) | kViewStyles[static_cast<int>(viewStyle)];
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
}

void TListView::BeginUpdate() {
    if (updating_++ == 0) ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListView::EndUpdate() {
    if (updating_ == 0 || --updating_ > 0) return;
    ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::RecreateWnd() {
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~(WS_CHILD | WS_VISIBLE);
    auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    auto listExStyle = static_cast<DWORD>(ListView_GetExtendedListViewStyle(Handle()));
    bool visible = Visible();
    ::DestroyWindow(Handle());
    CreateStock(WC_LISTVIEWW, style, exStyle);
    ListView_SetExtendedListViewStyle(Handle(), listExStyle);
    if (!visible) ::ShowWindow(Handle(), SW_HIDE);
    if (updating_) ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    CreateWnd();
}

LRESULT TListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The items go while the window is still ours, so their delete notifications reach us.
    if (msg == WM_DESTROY) ListView_DeleteAllItems(Handle());
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
