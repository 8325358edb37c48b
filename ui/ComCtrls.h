/*
 * Declares a page control that holds its tab sheets in order and tracks the active one, and a
 * status bar whose panels are described by two parallel vectors of widths and texts. AddPage is
 * private and open only to TTabSheet through friendship. The status bar's panel accessors index
 * the vectors directly.
 */
#pragma once
// Page control with tab sheets, and the status bar.
#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class TPageControl;

class TTabSheet : public TWinContainer {
public:
    TTabSheet(TPageControl* pageControl, const std::wstring& caption);
    std::function<void()> OnShow;
    std::function<void()> OnHide;
};

class TPageControl : public TWinContainer {
public:
    TPageControl(TWinContainer* parent, TAlign align);
    TTabSheet* ActivePage() const { return active_; }
    // Switching pages runs the old page's OnHide, then the new page's OnShow.
    void SetActivePage(TTabSheet* page);
    RECT LayoutRect() const override;
    LRESULT HandleNotify(NMHDR* header) override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page, const std::wstring& caption);
    void SwitchTo(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    // nullptr while no page is active.
    TTabSheet* active_ = nullptr;
};

class TStatusBar : public TControl {
public:
    TStatusBar(TWinContainer* parent, std::vector<int> panelWidths);
    int PanelCount() const { return static_cast<int>(widths_.size()); }
    // index must lie in 0..PanelCount()-1, because widths_ is indexed without a check; PanelText
    // reads texts_ the same way.
    int PanelWidth(int index) const { return widths_[index]; }
    void SetPanelWidth(int index, int width);
    const std::wstring& PanelText(int index) const { return texts_[index]; }
    void SetPanelText(int index, const std::wstring& text, bool centered = false);
    // The hint shown as the bar's tooltip.
    void SetHint(const std::wstring& hint);

protected:
    void DpiChanged(int oldDpi, int newDpi) override;

private:
    void ApplyParts();
    // widths_ and texts_ are parallel: entry i of each describes panel i.
    std::vector<int> widths_;
    std::vector<std::wstring> texts_;
    HWND tooltip_ = nullptr;
};

}  // namespace ui
