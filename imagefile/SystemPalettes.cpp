/*
 * Reads the colour tables from the platform: the stock default palette for the 16-colour table,
 * and a halftone palette made for the screen for the larger one. Each table is copied entry by
 * entry into BMP colour-table entries.
 */
#include "imagefile/SystemPalettes.h"

#include <windows.h>

#include "ui/Exception.h"
#include "ui/Handles.h"

namespace imagefile {

namespace {

std::vector<BmpColour> PaletteColours(HPALETTE palette, const std::vector<int>& entries) {
    std::vector<BmpColour> colours;
    for (int index : entries) {
        PALETTEENTRY e{};
        ::GetPaletteEntries(palette, static_cast<UINT>(index), 1, &e);
        // A palette entry holds red, green and blue in that order, while a BMP table entry is
        // stored blue, green, red, with its fourth byte zero.
        colours.push_back(BmpColour{e.peBlue, e.peGreen, e.peRed, 0});
    }
    return colours;
}

}  // namespace

std::vector<BmpColour> SystemColours16() {
    auto palette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    // Entries 8 to 11 are skipped.
    return PaletteColours(palette, {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19});
}

std::vector<BmpColour> HalftoneColours() {
    ui::WindowDC screen(nullptr);
    ui::UniquePalette palette(::CreateHalftonePalette(screen.get()));
    if (!palette) throw ui::Exception(L"ハーフトーンパレットを作成できません");
    int count = ::GetPaletteEntries(palette.get(), 0, 0, nullptr);
    std::vector<int> entries;
    // At most 256 entries are taken.
    for (int i = 0; i < count && i < 256; ++i) entries.push_back(i);
    return PaletteColours(palette.get(), entries);
}

}  // namespace imagefile
