/*
 * Keeps a picture's pixels in a GDI DIB section, which DeleteObject releases.
 */
#include "ui/PictureMemory.h"

#include "ui/Bitmap.h"

namespace ui {

void PictureMemoryRelease::operator()(void* owner) const { ::DeleteObject(static_cast<HBITMAP>(owner)); }

UniquePictureMemory AllocatePictureMemory(int width, int height, uint32_t*& pixels) {
    BITMAPINFO info = TopDownInfo32(width, height);
    void* bits = nullptr;
    // On failure the owner is empty and pixels is null.
    UniquePictureMemory dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels = static_cast<uint32_t*>(bits);
    return dib;
}

}  // namespace ui
