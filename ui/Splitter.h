#pragma once
// A bar the user drags to resize the control docked before it.
#include "ui/Control.h"

namespace ui {

class TSplitter : public TControl {
public:
    TSplitter(TWinContainer* parent, TAlign align, TControl* resized, int size = 3);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TControl* resized_;
    int dragStart_ = -1;
    int startSize_ = 0;
};

}  // namespace ui
