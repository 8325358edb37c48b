#pragma once
// Owner-drawn list items that show a small shell icon before their text, and the icons.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace ui {

// The system's list of small icons: shared by every program, never freed by us.
HIMAGELIST SmallSystemIcons();
// Index of a folder's icon, closed or open; of the icon of an existing path (a drive's root).
int FolderIcon(bool open);
int PathIcon(const std::wstring& path);

// Height of one item in the window's font, with room for the icon.
int IconItemHeight(HWND window);
// Width of an item's drawing, from the window's left edge.
int IconItemWidth(HWND window, int indent, const std::wstring& text);
// Draws the item (its background by its state, the icon after indent pixels, the text; a
// disabled window's text in grey). Texts are file names: "&" is shown as it is.
void DrawIconItem(const DRAWITEMSTRUCT& item, int indent, int icon, const std::wstring& text);

}  // namespace ui
