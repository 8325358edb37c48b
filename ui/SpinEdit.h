#pragma once
// A number field with up/down arrows and a range. Setting the value clamps it; text that
// is not a number reads as the minimum.
#include "ui/Control.h"

namespace ui {

class TCSpinEdit : public TControl {
public:
    TCSpinEdit(TWinContainer* parent, int left, int top, int width, int height, int minValue, int maxValue, int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const;
    void SetValue(int value);

private:
    HWND upDown_ = nullptr;  // a sibling that narrows the edit once; destroyed with the parent
    int min_;
    int max_;
};

}  // namespace ui
