#include "printing/PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace printing {

SIZE FitPreviewSize(int width, int height, int side) {
    double w = width, h = height;
    if (height < width && width > side) return {side, static_cast<LONG>(h / w * side)};
    if (height >= width && height > side) return {static_cast<LONG>(w / h * side), side};
    return {width, height};
}

namespace {

// Logical units times the isotropic scale, in dots, truncated toward zero.
int Scaled(int64_t units, int viewportExtent, int windowExtent) {
    return static_cast<int>(units * viewportExtent / windowExtent);
}

}  // namespace

TPicturePlacement PlacePicture(int shown, int printed, int usable, int height, int pageHeight, int y) {
    TPicturePlacement place;
    place.windowExtent = std::max(printed, 1);
    place.viewportExtent = std::max(std::min(shown, usable), 1);
    const int bottom = pageHeight - kPrintBottomAllowance;
    if (bottom - y - Scaled(height, place.viewportExtent, place.windowExtent) < 0 && y != kPrintTop) {
        place.newPage = true;
        y = kPrintTop;
    }
    // Too tall even for an empty page: smaller, so that it still ends above the limit.
    // Its height in pixels then maps onto the room left, exactly.
    if (bottom - y - Scaled(height, place.viewportExtent, place.windowExtent) < 0) {
        place.windowExtent = std::max(height, 1);
        place.viewportExtent = std::max(bottom - y, 1);
    }
    place.left = Scaled(kPrintLeft, place.windowExtent, place.viewportExtent);
    place.top = Scaled(y, place.windowExtent, place.viewportExtent);
    place.nextY = y + Scaled(height + kPrintGap, place.viewportExtent, place.windowExtent);
    return place;
}

}  // namespace printing
