// Where the image files are built on their own there is no system palette. These tables have
// the system's kind and size: its 16 static colours as the platform documents them, and a
// halftone table of those, a 6 x 6 x 6 colour cube and a gray ramp, 256 in all.
#include "imagefile/SystemPalettes.h"

namespace imagefile {

std::vector<BmpColour> SystemColours16() {
    const uint8_t rgb[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<BmpColour> colours;
    for (const auto& c : rgb) colours.push_back(BmpColour{c[2], c[1], c[0], 0});
    return colours;
}

std::vector<BmpColour> HalftoneColours() {
    std::vector<BmpColour> colours = SystemColours16();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours.push_back(BmpColour{static_cast<uint8_t>(b * 51), static_cast<uint8_t>(g * 51),
                                            static_cast<uint8_t>(r * 51), 0});
    for (int level = 1; colours.size() < 256; ++level) {
        const auto gray = static_cast<uint8_t>(level * 10);
        colours.push_back(BmpColour{gray, gray, gray, 0});
    }
    return colours;
}

}  // namespace imagefile
