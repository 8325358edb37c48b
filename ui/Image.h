#pragma once
// Shows a picture: at its own size (auto-size), stretched to the control, or centred.
#include "ui/Bitmap.h"
#include "ui/Control.h"

namespace ui {

class TImage : public TControl {
public:
    struct Params {
        bool autoSize = false;
        bool stretch = false;
        bool center = false;
    };
    TImage(TWinContainer* parent, TAlign align, int left, int top, int width, int height, Params params);

    TBitmap& Picture() { return picture_; }
    const TBitmap& Picture() const { return picture_; }
    // Call after the picture changed: resizes (auto-size) and repaints.
    void PictureChanged();
    // Auto-size: the control takes the picture's size at each change. Stretch: the picture
    // is drawn scaled to the control.
    bool AutoSize() const { return params_.autoSize; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return params_.stretch; }
    void SetStretch(bool stretch);

    // Its place follows the scale; an auto-sized image keeps its picture's pixel size.
    void DpiChanged(int oldDpi, int newDpi) override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TBitmap picture_;
    Params params_;
};

}  // namespace ui
