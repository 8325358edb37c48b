#pragma once
// Bases of the shell folder tree and file list: the stock tree and list view controls.
#include <string>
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

class TListView : public TControl {
public:
    TListView(TWinContainer* parent, TAlign align, const std::vector<std::pair<std::wstring, int>>& columns);
};

}  // namespace ui
