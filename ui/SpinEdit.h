#pragma once
// A number field with up/down arrows and a range. The value is always inside the range,
// whatever was typed: text that is not a number reads as the minimum, a number outside
// the range as its nearest end. The field shows the corrected text once it loses the
// focus, never while the user is typing.
#include "ui/Control.h"

namespace ui {

class TCSpinEdit : public TControl {
public:
    TCSpinEdit(TWinContainer* parent, int left, int top, int width, int height, int minValue, int maxValue, int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Value() const;
    void SetValue(int value);
    void HandleCommand(WORD code) override;
    // The arrows stay inside the bounds, at their right.
    void SetPixelBounds(const RECT& pixels) override;
    // Makes the field just wide enough to show that many digits beside its arrows.
    void FitDigits(int digits);

private:
    void AttachArrows();
    HWND upDown_ = nullptr;  // a sibling that narrows the edit; destroyed with the parent
    int min_;
    int max_;
};

}  // namespace ui
