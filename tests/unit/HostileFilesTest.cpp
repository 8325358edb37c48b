// Picture files whose headers promise far more than they hold: each is refused with an
// error quickly and without taking the memory its header asks for.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "imagefile/PictureFile.h"
#include "imagefile/Png.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"

namespace {

size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

struct Cost {
    double seconds = 0;
    size_t growth = 0;  // the most the working set grew meanwhile
};

// Watches the working set from another thread while `work` runs.
Cost Measure(const std::function<void()>& work) {
    const size_t before = WorkingSet();
    std::atomic<size_t> peak{before};
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            peak = std::max(peak.load(), WorkingSet());
            ::Sleep(1);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    watcher.join();
    return {seconds, std::max(peak.load(), WorkingSet()) - before};
}

std::vector<uint8_t> Gray(int width, int height) {
    return jpegfixtures::Compress(std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 128).data(), width,
                                  height, 3, JCS_RGB, nullptr);
}

// Enough noise that its data pass the check of the least a picture of the claimed size
// needs; they end long before the picture does.
std::vector<uint8_t> NoisyBaseline() {
    return jpegfixtures::Compress(jpegfixtures::Noise(320 * 320 * 3).data(), 320, 320, 3, JCS_RGB,
                                  [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); });
}

std::vector<uint8_t> ArithmeticProgressiveCmyk() {
    return jpegfixtures::Compress(std::vector<uint8_t>(64 * 64 * 4, 40).data(), 64, 64, 4, JCS_CMYK,
                                  [](jpeg_compress_struct& info) {
                                      info.arith_code = TRUE;
                                      jpeg_simple_progression(&info);
                                  });
}

template <typename T>
void Put(std::vector<uint8_t>& file, size_t offset, T value) {
    std::memcpy(file.data() + offset, &value, sizeof(T));
}

// A 100-byte RLE8 bitmap file whose header claims the size given.
std::vector<uint8_t> Rle8Claiming(int width, int height) {
    std::vector<uint8_t> file(100);
    const DWORD offBits = 14 + 40 + 2 * 4;  // two colours
    Put<WORD>(file, 0, 0x4D42);
    Put<DWORD>(file, 2, static_cast<DWORD>(file.size()));
    Put<DWORD>(file, 10, offBits);
    Put<DWORD>(file, 14, 40);
    Put<LONG>(file, 18, width);
    Put<LONG>(file, 22, height);
    Put<WORD>(file, 26, 1);
    Put<WORD>(file, 28, 8);
    Put<DWORD>(file, 30, BI_RLE8);
    Put<DWORD>(file, 46, 2);
    Put<DWORD>(file, 58, 0xFFFFFF);
    for (size_t at = offBits; at + 4 <= file.size(); at += 4) {  // delta codes: 255 rows down each
        file[at] = 0;
        file[at + 1] = 2;
        file[at + 2] = 0;
        file[at + 3] = 255;
    }
    return file;
}

std::vector<uint8_t> Bytes(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

// Our own PNG of a picture of noise (which compresses badly), its header claiming another size.
std::vector<uint8_t> NoisyPngClaiming(int side, uint32_t width, uint32_t height) {
    ui::TBitmap picture(side, side);
    const std::vector<uint8_t> noise = jpegfixtures::Noise(static_cast<size_t>(side) * side * 4);
    std::memcpy(picture.Pixels(), noise.data(), noise.size());
    const std::vector<uint8_t> png = imagefile::EncodePng(picture, imagefile::PngFormat::Rgb24);
    return Bytes(pngfixtures::WithSize(std::string(png.begin(), png.end()), width, height));
}

// Interlaced, 1 bit a pixel: the least image data a header can ask for.
std::vector<uint8_t> InterlacedBitsClaiming(uint32_t width, uint32_t height) {
    using namespace pngfixtures;
    return Bytes(File(Header(width, height, 1, 0, true), Chunk("IDAT", ZlibStored(std::string(40, '\0')))));
}

// A 1 x 1 picture after text chunks of 1 MB each.
std::vector<uint8_t> PngWithTexts(int megabytes) {
    using namespace pngfixtures;
    std::string texts;
    for (int i = 0; i < megabytes; ++i) texts += Chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(1 << 20, 'a'));
    return Bytes(File(Header(1, 1, 8, 0, false), texts + Chunk("IDAT", ZlibStored(std::string(2, '\0')))));
}

}  // namespace

TEST(HostileFiles, AreRefusedWithinASecondAndWithoutTheirClaimedMemory) {
    struct Case {
        const char* name;
        const wchar_t* file;
        std::vector<uint8_t> data;
    } cases[] = {
        // Checked from the header before anything is decoded.
        {"JPEG of 1 KB claiming 16000 x 16000", L"huge.JPG", jpegfixtures::ClaimingSize(Gray(64, 64), 16000, 16000)},
        // Under the size cap, but too little data for that many blocks.
        {"JPEG of 1 KB claiming 8000 x 8000", L"big.JPG", jpegfixtures::ClaimingSize(Gray(64, 64), 8000, 8000)},
        // Enough data for the check; decoding stops where the data end.
        {"JPEG claiming 8000 x 8000, its data ending early", L"cut.JPG",
         jpegfixtures::ClaimingSize(NoisyBaseline(), 8000, 8000)},
        // Arithmetic coding has no least size: a few bytes may hold a flat picture of any
        // size, and decoding one under the cap takes what a real file of that size takes.
        // Over the cap, the header check stops it before the library takes memory.
        {"progressive arithmetic CMYK JPEG claiming 9000 x 9000", L"arith.JPG",
         jpegfixtures::ClaimingSize(ArithmeticProgressiveCmyk(), 9000, 9000)},
        {"RLE8 bitmap of 100 bytes claiming 16384 x 16384", L"huge.BMP", Rle8Claiming(16384, 16384)},
        {"RLE8 bitmap of 100 bytes claiming 4000 x 8000", L"tall.BMP", Rle8Claiming(4000, 8000)},
        // Deflate inflates a byte to at most 1032: data too short for the picture are refused
        // before its memory is taken.
        {"PNG of 100 bytes claiming 8000 x 8000", L"huge.PNG", NoisyPngClaiming(2, 8000, 8000)},
        {"interlaced 1-bit PNG of 100 bytes claiming 8000 x 8000", L"bits.PNG", InterlacedBitsClaiming(8000, 8000)},
        // Enough data for the check; decoding stops where they end.
        {"PNG claiming 8000 x 8000, its data ending after a few rows", L"cut.PNG", NoisyPngClaiming(600, 8000, 8000)},
        // Texts and profiles may take 16 MB together.
        {"PNG with 24 MB of text chunks of 1 MB", L"texts.PNG", PngWithTexts(24)},
    };
    testsupport::TempFolder dir;
    for (const Case& c : cases) {
        const std::wstring path = dir / c.file;
        testsupport::WriteFileBytes(path, std::string(c.data.begin(), c.data.end()));
        bool refused = false;
        Cost cost = Measure([&] {
            try {
                imagefile::LoadPictureFile(path, RGB(255, 255, 255));
            } catch (const ui::Exception& e) {
                refused = e.Message().find(path) != std::wstring::npos;
            }
        });
        EXPECT_TRUE(refused) << c.name;
        EXPECT_LT(cost.seconds, 1.0) << c.name;
        EXPECT_LT(cost.growth, size_t{64} << 20) << c.name;
    }
}
