#pragma once
// A plain container with an optional bevel, and a scroll box that scrolls its children.
#include "ui/Control.h"

namespace ui {

enum class TBevel { None, Raised, Lowered };

class TPanel : public TWinContainer {
public:
    struct Params {
        TBevel outer = TBevel::None;
        TBevel inner = TBevel::None;
    };
    TPanel(TWinContainer* parent, TAlign align, int left, int top, int width, int height, Params params);
    TPanel(TWinContainer* parent, TAlign align, int left, int top, int width, int height)
        : TPanel(parent, align, left, top, width, height, Params{}) {}
    RECT LayoutRect() const override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int BevelWidth() const;
    Params params_;
};

// An etched frame around a group of its siblings; it stays behind them and lets their
// clicks through.
class TBevelFrame : public TControl {
public:
    TBevelFrame(TWinContainer* parent, int left, int top, int width, int height);
};

class TScrollBox : public TWinContainer {
public:
    TScrollBox(TWinContainer* parent, TAlign align);
    void ChildBoundsChanged(TControl* child) override;
    POINT ScrollPos() const { return pos_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Resized() override;

private:
    void UpdateScrollBars();
    void ScrollTo(int bar, int pos);
    SIZE ContentSize() const;
    POINT pos_{0, 0};
    bool updating_ = false;
};

}  // namespace ui
