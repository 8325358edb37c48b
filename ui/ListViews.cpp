#include "ui/ListViews.h"

#include <commctrl.h>

namespace ui {

namespace {
constexpr DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP;
}

TTreeView::TTreeView(TWinContainer* parent, TAlign align, int height) : TControl(parent) {
    bounds_ = {0, 0, 100, height};
    CreateStock(WC_TREEVIEWW, kTreeStyle, WS_EX_CLIENTEDGE);
    SetAlign(align);
}

void TTreeView::RecreateTree() { RecreateStock(WC_TREEVIEWW, kTreeStyle, WS_EX_CLIENTEDGE); }

TListView::TListView(TWinContainer* parent, TAlign align, const std::vector<std::pair<std::wstring, int>>& columns)
    : TControl(parent) {
    bounds_ = {0, 0, 100, 100};
    CreateStock(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE);
    int index = 0;
    for (const auto& [caption, width] : columns) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        column.cx = width;
        ListView_InsertColumn(Handle(), index++, &column);
    }
    SetAlign(align);
}

}  // namespace ui
