// Public conformance files (PngSuite, bmpsuite, libjpeg-turbo's test images) through the
// Viewer's reader, as tests/scripts/conformance.sh lists them with their expectations and
// the reference decoder's pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "imagefile/PictureFile.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"

namespace {

// One line of the list: expectation, file and reference separated by tabs, then width and height.
struct Entry {
    std::string expectation;  // exact, shown or refused
    std::wstring file;
    std::wstring reference;  // 16-bit RGBA, most significant byte first
    int width = 0;
    int height = 0;
};

std::vector<Entry> ReadList(const std::wstring& path) {
    std::istringstream in(testsupport::ReadFileBytes(path));
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        std::string file, reference;
        std::getline(fields, e.expectation, '\t');
        std::getline(fields, file, '\t');
        std::getline(fields, reference, '\t');
        // Read from what follows the third tab; a missing size leaves zero.
        fields >> e.width >> e.height;
        e.file = testsupport::FromUtf8(file);
        e.reference = testsupport::FromUtf8(reference);
        entries.push_back(e);
    }
    return entries;
}

bool IsPng(const std::wstring& file) { return imagefile::TypeOfName(file) == imagefile::ImageType::Png; }

// The reference as 8-bit samples the way our PNG reader reduces 16-bit ones (the high byte),
// transparent parts over `background`; bitmaps and JPEG files have no transparency.
std::vector<uint32_t> Expected(const Entry& e, COLORREF background) {
    const std::string bytes = testsupport::ReadFileBytes(e.reference);
    const size_t count = static_cast<size_t>(e.width) * e.height;
    // Each pixel needs four 16-bit samples, 8 bytes; any other size yields no pixels, and
    // ExpectExact's size check then fails.
    if (bytes.size() != count * 8) return {};
    std::vector<uint32_t> pixels(count);
    const uint32_t back[3] = {GetRValue(background), GetGValue(background), GetBValue(background)};
    for (size_t i = 0; i < count; ++i) {
        // Sample k of pixel i is its byte at i*8 + k*2, the high byte since samples are most
        // significant byte first; k 0 to 2 are red, green and blue, 3 is alpha.
        auto sample = [&](int k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i * 8 + k * 2])); };
        const uint32_t alpha = IsPng(e.file) ? sample(3) : 255;
        uint32_t pixel = 0;
        for (int k = 0; k < 3; ++k)
            pixel = pixel << 8 | (sample(k) * alpha + back[k] * (255 - alpha) + 127) / 255;
        pixels[i] = pixel;
    }
    return pixels;
}

// Shown over two backgrounds, so that transparency is compared too.
void ExpectExact(const Entry& e) {
    // A pixel whose transparency is wrong differs from the expectation over at least one of black
    // and white.
    for (COLORREF background : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        const ui::TBitmap shown = imagefile::LoadPictureFile(e.file, background);
        const std::vector<uint32_t> expected = Expected(e, background);
        ASSERT_EQ(expected.size(), static_cast<size_t>(shown.Width()) * shown.Height()) << "no reference pixels";
        size_t wrong = 0, first = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if ((shown.Pixels()[i] & 0xFFFFFF) != expected[i] && wrong++ == 0) first = i;
        // The index split into column and row, using the listed width.
        EXPECT_EQ(wrong, 0u) << "first at " << first % e.width << "," << first / e.width << ": " << std::hex
                             << (shown.Pixels()[first] & 0xFFFFFF) << " for " << expected[first] << " over "
                             << background;
    }
}

}  // namespace

TEST(Conformance, GoodFilesShowPixelExactAndBadOnesAreRefused) {
    const wchar_t* list = _wgetenv(L"VANTOREL_CONFORMANCE_LIST");
    if (!list) GTEST_SKIP() << "tests/scripts/conformance.sh fetches the files and runs this";
    const std::vector<Entry> entries = ReadList(list);
    // A much shorter list fails here instead of passing with fewer files checked.
    EXPECT_GT(entries.size(), 290u);
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::PrintToString(e.file) + " (" + e.expectation + ")");
        if (e.expectation == "refused") {
            // A refused file must throw a ui::Exception whose message names the file.
            try {
                const ui::TBitmap shown = imagefile::LoadPictureFile(e.file, RGB(255, 255, 255));
                ADD_FAILURE() << "shown, " << shown.Width() << " x " << shown.Height();
            } catch (const ui::Exception& error) {
                EXPECT_NE(error.Message().find(e.file), std::wstring::npos);
            }
            continue;
        }
        ui::TBitmap shown;
        try {
            shown = imagefile::LoadPictureFile(e.file, RGB(255, 255, 255));
        } catch (const ui::Exception& error) {
            ADD_FAILURE() << "refused: " << testing::PrintToString(error.Message());
            continue;
        }
        EXPECT_EQ(shown.Width(), e.width);
        EXPECT_EQ(shown.Height(), e.height);
        // Pixels are compared only when the size matches, since otherwise indices would not line
        // up.
        if (e.expectation == "exact" && shown.Width() == e.width && shown.Height() == e.height) ExpectExact(e);
    }
}
