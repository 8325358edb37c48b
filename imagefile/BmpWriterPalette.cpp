#include "imagefile/BmpWriterPalette.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "ui/Exception.h"

namespace imagefile {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb RgbOf(uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}
Rgb RgbOf(const BmpColour& q) { return {q.red, q.green, q.blue}; }

bool SameColour(const BmpColour& a, const BmpColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

int SquaredDistance(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The five top bits of red, green and blue.
int CellOf(uint32_t pixel) { return (pixel >> 9 & 0x7C00) | (pixel >> 6 & 0x3E0) | (pixel >> 3 & 0x1F); }

// The least, over the colours x of the cell whose lowest corner is `low`, of
// |x - q|^2 - |x - p|^2: where it is above 0, p is nearer than q in the whole cell. The
// difference is linear in x, so the least lies at a corner.
int LeastLead(Rgb low, Rgb q, Rgb p) {
    auto axis = [](int lowest, int qc, int pc) {
        int d = qc - pc;
        int x = d > 0 ? lowest + 7 : lowest;
        return qc * qc - pc * pc - 2 * x * d;
    };
    return axis(low.r, q.r, p.r) + axis(low.g, q.g, p.g) + axis(low.b, q.b, p.b);
}

constexpr size_t kBlockSize = 512, kSpareBytes = 4;

// The three low bits of red, green and blue: a colour's place in its cell's block.
int InBlock(uint32_t pixel) { return (pixel >> 10 & 0x1C0) | (pixel >> 5 & 0x38) | (pixel & 7); }

}  // namespace

TNearestColour::TNearestColour(const std::vector<BmpColour>& table)
    : table_(table), cells_(32 * 32 * 32 + 1, kUnknown), blocks_(kSpareBytes) {
    if (table_.empty() || table_.size() > 256) throw ui::Exception(L"色の表が不正です");
    // A colour repeated later in the table never wins: the lower index takes every tie.
    for (size_t i = 0; i < table_.size(); ++i) {
        auto first =
            std::find_if(table_.begin(), table_.end(), [&](const BmpColour& q) { return SameColour(q, table_[i]); });
        if (static_cast<size_t>(first - table_.begin()) == i) eligible_.push_back(static_cast<uint8_t>(i));
    }
}

uint8_t TNearestColour::NearestAmong(const std::vector<uint8_t>& candidates, uint32_t pixel) const {
    Rgb colour = RgbOf(pixel);
    uint8_t best = candidates[0];
    int bestDistance = SquaredDistance(colour, RgbOf(table_[best]));
    for (uint8_t candidate : candidates) {
        int distance = SquaredDistance(colour, RgbOf(table_[candidate]));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Cells are worked out when first met: a picture touches few of them. A colour q can be
// the nearest somewhere in the cell only if it is not farther than the colour nearest to
// the cell's centre everywhere in it; with one such colour the cell is decided, otherwise
// each of its colours is looked up among those candidates once, into a block.
uint16_t TNearestColour::Resolve(int cell) {
    Rgb low{(cell >> 10) * 8, (cell >> 5 & 31) * 8, (cell & 31) * 8};
    auto colourAt = [&](int r, int g, int b) {
        return static_cast<uint32_t>(low.r + r) << 16 | static_cast<uint32_t>(low.g + g) << 8 |
               static_cast<uint32_t>(low.b + b);
    };
    uint8_t best = NearestAmong(eligible_, colourAt(4, 4, 4));
    Rgb p = RgbOf(table_[best]);
    std::vector<uint8_t> candidates;
    for (uint8_t q : eligible_) {
        if (q == best || LeastLead(low, RgbOf(table_[q]), p) <= 0) candidates.push_back(q);
    }
    if (candidates.size() == 1) return cells_[cell] = best;

    size_t block = blockCount_++;
    blocks_.resize(blockCount_ * kBlockSize + kSpareBytes);
    uint8_t* indices = blocks_.data() + block * kBlockSize;
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 8; ++b) indices[r << 6 | g << 3 | b] = NearestAmong(candidates, colourAt(r, g, b));
    return cells_[cell] = static_cast<uint16_t>(kAmbiguous | block);
}

uint16_t TNearestColour::Cell(int cell) {
    uint16_t entry = cells_[cell];
    return entry == kUnknown ? Resolve(cell) : entry;
}

uint8_t TNearestColour::IndexOf(uint32_t pixel) {
    uint16_t entry = Cell(CellOf(pixel));
    if (entry < 256) return static_cast<uint8_t>(entry);
    return blocks_[(entry & ~kAmbiguous) * kBlockSize + InBlock(pixel)];
}

// The 32-bit loads of the gathers take up to three bytes beyond the entry they want,
// hence the spare entries at the ends of the cells and blocks.
__attribute__((target("avx2"))) int TNearestColour::IndicesAvx2(const uint32_t* pixels, uint8_t* indices, int width) {
    const __m256i redCell = _mm256_set1_epi32(0x7C00), greenCell = _mm256_set1_epi32(0x3E0),
                  blueCell = _mm256_set1_epi32(0x1F), redLow = _mm256_set1_epi32(0x1C0),
                  greenLow = _mm256_set1_epi32(0x38), blueLow = _mm256_set1_epi32(7), low16 = _mm256_set1_epi32(0xFFFF),
                  low8 = _mm256_set1_epi32(0xFF), unknown = _mm256_set1_epi32(kUnknown),
                  blockNumber = _mm256_set1_epi32(kAmbiguous - 1), lastIndex = _mm256_set1_epi32(255),
                  colourBits = _mm256_set1_epi32(0xFFFFFF);
    const auto* cells = reinterpret_cast<const int*>(cells_.data());
    // The two colours met last and their indices: eight pixels of those alone (runs of one
    // colour, text on a plain ground: most of a screen picture) need no lookup.
    const uint8_t startIndex = IndexOf(pixels[0]);
    uint32_t recent[2] = {pixels[0] & 0xFFFFFF, pixels[0] & 0xFFFFFF};
    uint8_t recentIndex[2] = {startIndex, startIndex};
    __m256i first = _mm256_set1_epi32(static_cast<int>(recent[0])), second = first,
            firstIndex = _mm256_set1_epi32(startIndex), secondIndex = firstIndex;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x)), colourBits);
        __m256i isSecond = _mm256_cmpeq_epi32(p, second);
        __m256i isRecent = _mm256_or_si256(_mm256_cmpeq_epi32(p, first), isSecond);
        __m256i entry;
        bool lookedUp = _mm256_movemask_epi8(isRecent) != -1;
        if (!lookedUp) {
            entry = _mm256_blendv_epi8(firstIndex, secondIndex, isSecond);
        } else {
            __m256i cell = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(p, 9), redCell),
                                                           _mm256_and_si256(_mm256_srli_epi32(p, 6), greenCell)),
                                           _mm256_and_si256(_mm256_srli_epi32(p, 3), blueCell));
            entry = _mm256_and_si256(_mm256_i32gather_epi32(cells, cell, 2), low16);
            __m256i notKnown = _mm256_cmpeq_epi32(entry, unknown);
            if (!_mm256_testz_si256(notKnown, notKnown)) {
                for (int i = x; i < x + 8; ++i) indices[i] = IndexOf(pixels[i]);  // works the new cells out
                entry = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + x)));
            }
            __m256i ambiguous = _mm256_cmpgt_epi32(entry, lastIndex);
            if (!_mm256_testz_si256(ambiguous, ambiguous)) {
                __m256i inBlock = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(p, 10), redLow),
                                                                  _mm256_and_si256(_mm256_srli_epi32(p, 5), greenLow)),
                                                  _mm256_and_si256(p, blueLow));
                __m256i at = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(entry, blockNumber), 9), inBlock);
                const auto* blocks = reinterpret_cast<const int*>(blocks_.data());
                entry = _mm256_and_si256(_mm256_mask_i32gather_epi32(entry, blocks, at, ambiguous, 1), low8);
            }
        }
        __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(entry), _mm256_extracti128_si256(entry, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(indices + x), _mm_packus_epi16(words, words));
        if (!lookedUp) continue;
        // The group's last colour, and its first or else the colour last remembered.
        uint32_t last = pixels[x + 7] & 0xFFFFFF, firstOfGroup = pixels[x] & 0xFFFFFF;
        int keep = recent[0] != last ? 0 : 1;
        if (firstOfGroup != last) {
            recent[1] = firstOfGroup;
            recentIndex[1] = indices[x];
        } else {
            recent[1] = recent[keep];
            recentIndex[1] = recentIndex[keep];
        }
        recent[0] = last;
        recentIndex[0] = indices[x + 7];
        first = _mm256_set1_epi32(static_cast<int>(recent[0]));
        second = _mm256_set1_epi32(static_cast<int>(recent[1]));
        firstIndex = _mm256_set1_epi32(static_cast<int>(recentIndex[0]));
        secondIndex = _mm256_set1_epi32(static_cast<int>(recentIndex[1]));
    }
    return x;
}

void TNearestColour::Indices(const uint32_t* pixels, uint8_t* indices, int width) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    int x = avx2 && width >= 8 ? IndicesAvx2(pixels, indices, width) : 0;
    for (; x < width; ++x) indices[x] = IndexOf(pixels[x]);
}

TNearestColour& NearestColourFor(const std::vector<BmpColour>& table) {
    static std::vector<std::unique_ptr<TNearestColour>> made;
    for (auto& nearest : made) {
        const std::vector<BmpColour>& known = nearest->Table();
        if (std::equal(known.begin(), known.end(), table.begin(), table.end(), SameColour)) return *nearest;
    }
    made.push_back(std::make_unique<TNearestColour>(table));
    return *made.back();
}

namespace {

constexpr std::array<uint8_t, 256> kReversedBits = [] {
    std::array<uint8_t, 256> reversed{};
    for (int i = 0; i < 256; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            if (i & (1 << bit)) reversed[i] |= static_cast<uint8_t>(0x80 >> bit);
        }
    }
    return reversed;
}();

bool White(uint32_t pixel) { return (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF) > 382; }

void BlackWhiteBitsScalar(const uint32_t* pixels, uint8_t* out, int width) {
    for (int x = 0; x < width; x += 8) {
        uint8_t byte = 0;
        for (int i = 0; i < 8 && x + i < width; ++i) {
            if (White(pixels[x + i])) byte |= static_cast<uint8_t>(0x80 >> i);
        }
        out[x / 8] = byte;
    }
}

// r + g + b of eight pixels, as eight 32-bit sums.
__attribute__((target("avx2"))) __m256i ColourSums(const uint32_t* eight) {
    const __m256i colourWeights = _mm256_set1_epi32(0x00010101), ones = _mm256_set1_epi16(1);
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(eight));
    return _mm256_madd_epi16(_mm256_maddubs_epi16(p, colourWeights), ones);
}

// Thirty-two pixels at a time: their sums compared, one bit each.
__attribute__((target("avx2"))) int BlackWhiteBitsAvx2(const uint32_t* pixels, uint8_t* out, int width) {
    const __m256i threshold = _mm256_set1_epi16(382);
    // The packs work within each half: this puts the groups of four pixels back in order.
    const __m256i pixelOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        __m256i low = _mm256_packs_epi32(ColourSums(pixels + x), ColourSums(pixels + x + 8));
        __m256i high = _mm256_packs_epi32(ColourSums(pixels + x + 16), ColourSums(pixels + x + 24));
        __m256i white = _mm256_packs_epi16(_mm256_cmpgt_epi16(low, threshold), _mm256_cmpgt_epi16(high, threshold));
        auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(white, pixelOrder)));
        for (int byte = 0; byte < 4; ++byte) out[x / 8 + byte] = kReversedBits[bits >> (8 * byte) & 0xFF];
    }
    return x;
}

}  // namespace

void BlackWhiteBits(const uint32_t* pixels, uint8_t* out, int width) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    int x = avx2 ? BlackWhiteBitsAvx2(pixels, out, width) : 0;
    BlackWhiteBitsScalar(pixels + x, out + x / 8, width - x);
}

void PackNibbles(const uint8_t* indices, uint8_t* out, int width) {
    int pairs = width / 2;
    for (int i = 0; i < pairs; ++i) out[i] = static_cast<uint8_t>(indices[2 * i] << 4 | indices[2 * i + 1]);
    if (width % 2) out[pairs] = static_cast<uint8_t>(indices[width - 1] << 4);
}

}  // namespace imagefile
