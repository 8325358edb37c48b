#pragma once
// Pixels mapped to the nearest colour of a colour table, for the BMP depths that have one.
// Nearest means the least squared distance in RGB; of equally near colours the one with
// the lower index.
#include <cstdint>
#include <vector>

#include "imagefile/BmpHeaders.h"

namespace imagefile {

class TNearestColour {
public:
    explicit TNearestColour(const std::vector<BmpColour>& table);

    // The table index for a pixel 0x??RRGGBB.
    uint8_t IndexOf(uint32_t pixel);
    // The table indices of a row of pixels, one byte each.
    void Indices(const uint32_t* pixels, uint8_t* indices, int width);
    const std::vector<BmpColour>& Table() const { return table_; }

private:
    // A cell of 8 x 8 x 8 colours holds the one index all of them share; or kAmbiguous plus
    // the number of its block, which holds the index of each of its 512 colours; or it is
    // not yet known.
    static constexpr uint16_t kAmbiguous = 0x8000, kUnknown = 0x100;
    uint16_t Cell(int cell);
    uint16_t Resolve(int cell);
    uint8_t NearestAmong(const std::vector<uint8_t>& candidates, uint32_t pixel) const;

    std::vector<BmpColour> table_;
    std::vector<uint8_t> eligible_;  // indices of the table whose colour no lower index has
    std::vector<uint16_t> cells_;    // 32 x 32 x 32, and a spare entry for wide loads
    std::vector<uint8_t> blocks_;    // 512 bytes a block, and spare bytes for wide loads
    size_t blockCount_ = 0;

    // Eight pixels at a time while the processor has AVX2; returns how many it did.
    __attribute__((target("avx2"))) int IndicesAvx2(const uint32_t* pixels, uint8_t* indices, int width);
};

// The index list of one table, made once per table and kept (tables are few and fixed).
TNearestColour& NearestColourFor(const std::vector<BmpColour>& table);

// Rows for the black-and-white table: 8 pixels a byte, the leftmost in the top bit, white
// (1) where r + g + b > 382, which is where white is the nearer of the two.
void BlackWhiteBits(const uint32_t* pixels, uint8_t* out, int width);
// Pairs of 4-bit indices in a byte, the left one in the top half; an odd last one alone.
void PackNibbles(const uint8_t* indices, uint8_t* out, int width);

}  // namespace imagefile
