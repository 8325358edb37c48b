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
    // The arrows stay inside the bounds, at their right.
    void SetBounds(int left, int top, int width, int height) override;
    // Makes the field just wide enough to show that many digits beside its arrows.
    void FitDigits(int digits);

private:
    void AttachArrows();
    HWND upDown_ = nullptr;  // a sibling that narrows the edit; destroyed with the parent
    int min_;
    int max_;
};

}  // namespace ui
