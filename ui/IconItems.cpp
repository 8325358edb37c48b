/*
 * Looks up small shell icons in the system image list and measures and paints owner-drawn list
 * items that show such an icon before a text. SmallSystemIcons fetches the list handle once per
 * process, FolderIcon caches the two folder indices, and PathIcon asks again on each call.
 * IconItemHeight and IconItemWidth measure with the window's own font selected into a window DC.
 * DrawIconItem uses the same gaps and icon size, so a measured width matches what is drawn.
 */
#include "ui/IconItems.h"

#include <shellapi.h>

#include <algorithm>

#include "ui/Control.h"
#include "ui/Handles.h"

namespace ui {

namespace {

constexpr int kGap = 4;  // around the icon and after the text, in units of the window's figures

int SystemIconIndex(const wchar_t* path, DWORD attributes, UINT flags) {
    SHFILEINFOW info{};
    // SHGetFileInfoW returns zero on failure; -1 then tells DrawIconItem to leave the icon's place
    // empty.
    if (!::SHGetFileInfoW(path, attributes, &info, sizeof(info), flags | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return -1;
    return info.iIcon;
}

HFONT WindowFont(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

SIZE TextSize(HDC dc, const std::wstring& text) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Only the height is returned, and callers use it as both the icon's width and its height.
int SmallIconSize() {
    int width = 16, height = 16;
    ::ImageList_GetIconSize(SmallSystemIcons(), &width, &height);
    return height;
}

}  // namespace

HIMAGELIST SmallSystemIcons() {
    // One list for the whole process: asked for once.
    static const HIMAGELIST icons = [] {
        SHFILEINFOW info{};
        return reinterpret_cast<HIMAGELIST>(
            ::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                             SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    }();
    return icons;
}

int FolderIcon(bool open) {
    // By attributes alone: no folder is read for it.
    static const int closedIcon = SystemIconIndex(L"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
    static const int openIcon =
        SystemIconIndex(L"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
    return open ? openIcon : closedIcon;
}

int PathIcon(const std::wstring& path) { return SystemIconIndex(path.c_str(), 0, 0); }

int IconItemHeight(HWND window) {
    WindowDC dc(window);
    SelectObjectScope font(dc.get(), WindowFont(window));
    // "Ag" has both a tall letter and a descending one, so cy covers the font's full height. For
    // example, a 16-pixel icon and 15-pixel text give 16 plus two scaled units.
    return std::max<int>(SmallIconSize(), TextSize(dc.get(), L"Ag").cy) + ToPixels(window, 2);
}

int IconItemWidth(HWND window, int indent, const std::wstring& text) {
    WindowDC dc(window);
    SelectObjectScope font(dc.get(), WindowFont(window));
    int gap = ToPixels(window, kGap);
    // Follows DrawIconItem's layout: indent, gap, icon, gap, text, then a closing gap. For
    // example, with a 4-pixel gap, indent 0, a 16-pixel icon and 100-pixel text, the width is 128.
    return indent + gap + SmallIconSize() + gap + TextSize(dc.get(), text).cx + gap;
}

void DrawIconItem(const DRAWITEMSTRUCT& item, int indent, int icon, const std::wstring& text) {
    HDC dc = item.hDC;
    RECT rc = item.rcItem;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    bool enabled = ::IsWindowEnabled(item.hwndItem) != FALSE;
    ::FillRect(dc, &rc, ::GetSysColorBrush(selected && enabled ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item ID of -1 has no item to show, so only the background is painted.
    if (item.itemID == static_cast<UINT>(-1)) return;

    int gap = ToPixels(item.hwndItem, kGap);
    int iconSize = SmallIconSize();
    int x = rc.left + indent + gap;
    // A failed lookup (-1) leaves the icon's space blank, so texts stay aligned with their
    // neighbours.
    if (icon >= 0) {
        // Centred vertically: in a 20-pixel item, a 16-pixel icon goes 2 pixels below the top.
        int y = rc.top + (rc.bottom - rc.top - iconSize) / 2;
        ::ImageList_Draw(SmallSystemIcons(), icon, dc, x, y, ILD_TRANSPARENT);
    }
    x += iconSize + gap;

    // Grey wins over the selection colours, matching the background, which is the window colour
    // whenever the window is disabled.
    int textColor = !enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    ::SetTextColor(dc, ::GetSysColor(textColor));
    ::SetBkMode(dc, TRANSPARENT);
    // The item's rectangle ends at the window's edge; a longer text goes on under the edge
    // and is reached by scrolling.
    RECT textRect{x, rc.top, rc.right, rc.bottom};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    // The focus rectangle goes over the whole item, after everything else is drawn.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) ::DrawFocusRect(dc, &rc);
}

}  // namespace ui
