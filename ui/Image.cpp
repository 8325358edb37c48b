/*
 * Paints a TBitmap in a window of its own class, over a button-face fill. The picture is
 * stretched, centred or drawn at the top left. Callers change Picture() and then call
 * PictureChanged. With auto-size on, the control takes the picture's pixel size when the picture
 * changes, when auto-size is switched, and after a DPI change.
 */
#include "ui/Image.h"

#include "ui/Handles.h"

namespace ui {

TImage::TImage(TWinContainer* parent, TAlign align, int left, int top, int width, int height, Params params)
    : TControl(parent), params_(params) {
    InitBounds(left, top, width, height);
    CreateOwn(OwnWindowClass(L"TImage", CS_DBLCLKS, nullptr), WS_VISIBLE, 0);
    SetAlign(align);
}

void TImage::PictureChanged() {
    // A picture is shown pixel for pixel at any scale.
    if (params_.autoSize) SetPixelSize(picture_.Width(), picture_.Height());
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::DpiChanged(int oldDpi, int newDpi) {
    TControl::DpiChanged(oldDpi, newDpi);
    // The base call rescales the bounds; auto-size then puts back the picture's unscaled pixel
    // size.
    if (params_.autoSize) SetPixelSize(picture_.Width(), picture_.Height());
}

void TImage::SetAutoSize(bool autoSize) {
    params_.autoSize = autoSize;
    PictureChanged();
}

void TImage::SetStretch(bool stretch) {
    params_.stretch = stretch;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT TImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            // Nothing is erased here because WM_PAINT fills the whole client area itself.
            return 1;
        case WM_PAINT: {
            PaintScope paint(Handle());
            RECT rc;
            ::GetClientRect(Handle(), &rc);
            ::FillRect(paint.dc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
            // Stretch is checked first, so it wins when center is also set.
            if (params_.stretch) {
                picture_.StretchDraw(paint.dc(), rc);
            } else if (params_.center) {
                // For example, a 100-pixel client and a 60-pixel picture give x = 20. A picture
                // larger than the client gets a negative offset and is cut off on both sides.
                picture_.Draw(paint.dc(), (rc.right - picture_.Width()) / 2, (rc.bottom - picture_.Height()) / 2);
            } else {
                picture_.Draw(paint.dc(), 0, 0);
            }
            return 0;
        }
    }
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
