#pragma once
// Bases of the shell folder tree and file list: the stock tree and list view controls.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/Control.h"

namespace ui {

class TTreeView : public TControl {
public:
    TTreeView(TWinContainer* parent, TAlign align, int height);

protected:
    // A new, empty tree control in place of the old one; the old one's items are deleted
    // (with their notifications) as it goes.
    void RecreateTree();
};

enum class TViewStyle { Icon, SmallIcon, List, Report };

class TListView : public TControl {
public:
    using Columns = std::vector<std::pair<std::wstring, int>>;  // caption and width
    TListView(TWinContainer* parent, TAlign align, const Columns& columns);

    int Count() const;
    int ColumnCount() const;
    int Selected() const;  // the first selected item, -1 when none is
    void SetSelected(int item);
    LPARAM ItemData(int item) const;
    std::wstring ItemText(int item, int column) const;
    TViewStyle ViewStyle() const;
    void SetViewStyle(TViewStyle style);

    // No redraws between the two; they nest.
    void BeginUpdate();
    void EndUpdate();

    // Makes the window anew with the same styles, place and font. The items go with the old
    // window, each with its delete notification; CreateWnd fills the new one.
    void RecreateWnd();

protected:
    TListView(TWinContainer* parent, TAlign align, DWORD style, Columns columns = {});
    // Runs for every window the control makes after the first: adds the columns.
    virtual void CreateWnd();
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The control's own messages (LVM_*) go straight to the stock list view: our window
    // procedure leaves them alone, and under Wine each message through a subclass costs
    // calls to the server, which thousands of items feel.
    LRESULT Perform(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    int InsertItem(LVITEMW& item);  // the new item's index, -1 when it was not added
    void SetItemText(int item, int column, const std::wstring& text);
    void DeleteAllItems();
    void SortItems(PFNLVCOMPARE compare, LPARAM data);
    void SizeColumn(int column, int width);

private:
    void CreateListWindow(DWORD style, DWORD exStyle);

    Columns columns_;
    WNDPROC stockProc_ = nullptr;
    int updating_ = 0;
};

}  // namespace ui
