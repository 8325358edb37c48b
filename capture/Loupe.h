#pragma once
// The magnifier of the rectangle selection: the frozen pixels around the cursor enlarged,
// the pixel under the cursor marked by a cross, and below them its screen position, its
// colour as #RRGGBB and, while a selection is dragged, the selection's size. It shows the
// frozen image only (never the outline drawn over it) and is drawn over it, never into it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ui/Handles.h"
#include "ui/Picture.h"

namespace capture {

class TLoupe {
public:
    // Frozen pixels shown across and down; the one under the cursor is the middle one.
    static constexpr int kSpan = 15;
    static constexpr int kCentre = kSpan / 2;

    // The enlargement, the text and the distance from the cursor follow the display's scale.
    explicit TLoupe(int dpi);

    // Screen pixels per frozen pixel.
    int Zoom() const { return zoom_; }
    // The whole loupe: the enlarged pixels with their border, and the text below.
    SIZE Size() const;
    // Where the loupe goes for the cursor at `at` on a monitor of `bounds`: below and right of
    // the cursor, left of it or above it where it would not fit; never over the cursor.
    RECT PlaceFor(POINT at, const RECT& bounds) const;
    // The enlarged pixels of a loupe at `place`: kSpan x kSpan cells of Zoom() pixels.
    RECT PixelsIn(const RECT& place) const;

    struct TView {
        POINT at;                      // the pixel of the frozen image under the cursor
        POINT screenAt;                // the same on the screen
        std::optional<SIZE> selection;  // while a selection is dragged
    };
    void Paint(HDC dc, const RECT& place, const ui::TBitmap& frozen, const TView& view) const;

    static std::wstring PositionText(POINT p);
    static std::wstring SizeText(SIZE s);
    static std::wstring ColourText(uint32_t pixel);

private:
    void PaintPixels(HDC dc, const RECT& pixels, const ui::TBitmap& frozen, POINT at) const;
    void PaintCross(HDC dc, const RECT& pixels) const;
    void PaintTexts(HDC dc, const RECT& place, const ui::TBitmap& frozen, const TView& view) const;

    int zoom_;
    int lineHeight_;
    int gap_;
    ui::UniqueFont font_;
};

}  // namespace capture
