/*
 * Gives bitmaps their pixel memory and builds the errors for sizes that cannot be held. Both size
 * checks throw an Exception that names the width and height.
 */
#include "ui/Picture.h"

#include <cstring>
#include <string>

namespace ui {

Exception ImageMemoryError(int width, int height) {
    return Exception(L"画像 (" + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                     L") のメモリを確保できません");
}

// The product is taken in long long: 8192 x 8192 is accepted, and 8192 x 8193 throws.
void CheckFilePictureSize(long long width, long long height) {
    if (width * height <= kMaxFilePixels) return;
    throw Exception(L"画像 (" + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                    L") は大きすぎて表示できません");
}

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
    // The bitmap is emptied first, so after a throw, or for a size of zero or less, it is left
    // empty.
    memory_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0) return;
    // Far beyond any screen or camera; a header that claims more is not worth the memory.
    constexpr long long kMaxPixels = 1LL << 28;
    if (static_cast<long long>(width) * height > kMaxPixels) throw ImageMemoryError(width, height);
    uint32_t* bits = nullptr;
    UniquePictureMemory memory = AllocatePictureMemory(width, height, bits);
    if (!memory) throw ImageMemoryError(width, height);
    memory_ = std::move(memory);
    bits_ = bits;
    width_ = width;
    height_ = height;
}

void TBitmap::Assign(const TBitmap& source) {
    // The copy is made in full before it replaces this bitmap, so a failed allocation leaves this
    // bitmap as it was.
    TBitmap copy(source.width_, source.height_);
    if (!copy.Empty()) std::memcpy(copy.bits_, source.bits_, static_cast<size_t>(copy.width_) * copy.height_ * 4);
    *this = std::move(copy);
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // Pixel masks off the unused fourth byte, so only colour counts.
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace ui
