#pragma once
// A list box: items with an attached value, single or multiple selection, optionally sorted
// or drawn by the control itself; grey text while disabled.
#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class TListBox : public TControl {
public:
    struct Params {
        bool multiSelect = false;  // Ctrl and Shift extend the selection
        bool sorted = false;
        bool ownerDraw = false;  // DrawItem draws the items, all of one height
        bool horizontalScroll = false;
    };
    TListBox(TWinContainer* parent, int left, int top, int width, int height, Params params);
    TListBox(TWinContainer* parent, int left, int top, int width, int height)
        : TListBox(parent, left, top, width, height, Params{}) {}

    int Count() const;
    std::wstring Item(int index) const;
    LPARAM ItemData(int index) const;
    // The new item's index (its sorted place in a sorted list), -1 when it was not added.
    int Add(const std::wstring& text, LPARAM data = 0);
    void Delete(int index);
    void Clear();

    // The item with the focus (the selected one in a single-selection list); -1 when none.
    // Setting it selects that item alone and raises no event.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;

    // No redraws between the two; they nest.
    void BeginUpdate();
    void EndUpdate();

    // OnClick: the user changed the selection. OnDblClick: the user double-clicked an item.
    void HandleCommand(WORD code) override;
    HBRUSH CtlColor(HDC dc) override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void SelectionChanged();
    virtual void DblClick();
    void SetItemHeight(int height);
    // Widest item in pixels, for the horizontal scroll bar.
    void SetScrollWidth(int width);
    bool MultiSelect() const { return params_.multiSelect; }

private:
    Params params_;
    int updating_ = 0;
};

}  // namespace ui
