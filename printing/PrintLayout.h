#pragma once
// The arithmetic of the print dialog: the preview's fitted size and the place of each
// picture on the printed pages.
#include <windows.h>

namespace printing {

// Printer dots: every picture's left edge, the first picture's top on each page, what the
// widest picture leaves of the page width, and what a picture must end above.
constexpr int kPrintLeft = 100;
constexpr int kPrintTop = 100;
constexpr int kPrintWidthAllowance = 200;
constexpr int kPrintBottomAllowance = 200;
// Below each picture, in picture pixels scaled like the picture.
constexpr int kPrintGap = 10;

// A picture of width x height shown in a square of the side: reduced to fit with its
// proportions, never enlarged.
SIZE FitPreviewSize(int width, int height, int side);

// Where one picture goes. The printer draws it at its natural size in logical units of an
// isotropic mapping where windowExtent logical units make viewportExtent dots.
struct TPicturePlacement {
    bool newPage = false;
    int windowExtent = 1;
    int viewportExtent = 1;
    int left = 0;  // logical units
    int top = 0;
    int nextY = 0;  // dots: where the next picture may start
};

// The widths come in tenths of a millimetre: the picture's on the screen (shown), as many
// printer dots as it has pixels (printed), and the page width less the allowance (usable).
// height is the picture's, in pixels; y is where it would start on the current page, in
// dots. A picture that does not fit below y begins a new page; one too tall for an empty
// page is reduced to fit it.
TPicturePlacement PlacePicture(int shown, int printed, int usable, int height, int pageHeight, int y);

}  // namespace printing
