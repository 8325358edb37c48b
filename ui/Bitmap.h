#pragma once
// Pictures as GDI sees them: TBitmap (Picture.h) with the platform's declarations its
// drawing members need, and the device-independent forms the platform's calls take.
#include <windows.h>

#include "ui/Handles.h"
#include "ui/Picture.h"

namespace ui {

BITMAPINFO TopDownInfo32(int width, int height);
// A device-dependent copy, as the clipboard's CF_BITMAP format wants it.
UniqueBitmap CreateDeviceBitmap(const TBitmap& picture);

}  // namespace ui
