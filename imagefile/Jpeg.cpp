#include "imagefile/Jpeg.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "ui/Exception.h"
#include "ui/FileBytes.h"

namespace imagefile {

using ui::ReadWholeFile;
using ui::WriteWholeFile;

namespace {

// The library reports a fatal error through error_exit, which must not return. We jump
// back to the guarded call and turn the error into an exception there, in C++ frames only.
struct ErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    bool damaged = false;    // the data end early or are corrupt
    bool dataEnded = false;  // the data ran out before the end-of-image marker
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// The warnings that mean missing or corrupt image data; the library would go on and fill
// the rest of the picture with gray. Other warnings (stray bytes between markers, an
// unknown JFIF version or Adobe transform, a bad ICC profile) leave the picture whole.
bool MeansDamagedData(int code) {
    return code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_ARITH_BAD_CODE ||
           code == JWRN_MUST_RESYNC;
}

// Data that end without the end-of-image marker (some encoders and transfers leave it out)
// may still hold the whole picture: a Huffman decoder that needs bits past them warns, and
// the scans are checked once all are read (PictureWhole). Arithmetic coding reads zeros past
// its data by design, so there a missing end cannot be told from a cut one.
bool MayHoldWholePicture(j_common_ptr info) {
    return info->is_decompressor && !reinterpret_cast<j_decompress_ptr>(info)->arith_code;
}

// Damage stops decoding at its first sign; other warnings and trace messages are dropped.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF && MayHoldWholePicture(info)) {
        errors->dataEnded = true;
        return;
    }
    if (code != JWRN_JPEG_EOF && !MeansDamagedData(code)) return;
    errors->damaged = true;
    JumpBack(info);
}

jpeg_error_mgr* InstallErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpBack;
    errors.pub.emit_message = OnMessage;
    return &errors.pub;
}

// Runs the library calls of `step`. A library error jumps back here, skipping the frames
// in between, so `step` must hold nothing with a destructor.
template <typename Step>
bool RunGuarded(ErrorManager& errors, Step&& step) {
    if (setjmp(errors.jump)) return false;
    step();
    return true;
}

constexpr wchar_t kDamagedData[] = L"JPEG データが途中で切れているか壊れています";

// The library's buffers would pass its memory limit.
bool OutOfMemory(int code) { return code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY; }

[[noreturn]] void ThrowJpegError(const wchar_t* what, const ErrorManager& errors) {
    std::wstring text(errors.damaged                     ? kDamagedData
                      : OutOfMemory(errors.pub.msg_code) ? L"JPEG を展開するメモリが足りません"
                                                         : what);
    text += L": ";
    for (const char* c = errors.message; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
    throw Exception(text);
}

// What the library may take for its own buffers, so that every picture under the cap decodes.
// A progressive or multi-scan file keeps all its coefficients (64 of 2 bytes for each 8 x 8
// block) until the last scan: 8 bytes a pixel for four full-size components (CMYK), the
// most the colour conversions we ask for accept. Blocks fill whole units of up to 32 x 32
// pixels; as a side is at most 65500 pixels, the other side of a picture under the cap that
// far from square is at least 1024, and the padding adds less than a sixteenth. The rest
// (rows being converted, tables) stays within 32 MB.
constexpr long long kLibraryMemoryLimit = kMaxFilePixels * 8 * 17 / 16 + (32LL << 20);
static_assert(kLibraryMemoryLimit <= LONG_MAX, "the library takes the limit as a long");

constexpr int kRowBatch = 16;

struct CompressSession {
    CompressSession() { info.err = InstallErrors(errors); }
    ~CompressSession() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    CompressSession(const CompressSession&) = delete;
    CompressSession& operator=(const CompressSession&) = delete;

    jpeg_compress_struct info{};
    ErrorManager errors;
    unsigned char* buffer = nullptr;  // grown by the library's memory destination
    unsigned long size = 0;
};

// The pixels go in as they are (BGRX); the library converts them to YCbCr or gray.
void CompressRows(CompressSession& c, const TBitmap& picture, bool grayscale, int quality) {
    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = static_cast<JDIMENSION>(picture.Width());
    c.info.image_height = static_cast<JDIMENSION>(picture.Height());
    c.info.input_components = 4;
    c.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c.info);
    if (grayscale) jpeg_set_colorspace(&c.info, JCS_GRAYSCALE);
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    auto* pixels = reinterpret_cast<JSAMPLE*>(const_cast<uint32_t*>(picture.Pixels()));
    size_t stride = static_cast<size_t>(picture.Width()) * 4;
    JSAMPROW batch[kRowBatch];
    while (c.info.next_scanline < c.info.image_height) {
        JDIMENSION first = c.info.next_scanline;
        JDIMENSION count = std::min<JDIMENSION>(kRowBatch, c.info.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i) batch[i] = pixels + (first + i) * stride;
        jpeg_write_scanlines(&c.info, batch, count);
    }
    jpeg_finish_compress(&c.info);
}

struct DecompressSession {
    explicit DecompressSession(const std::vector<uint8_t>& data) : data_(data) { info.err = InstallErrors(errors); }
    ~DecompressSession() { jpeg_destroy_decompress(&info); }
    DecompressSession(const DecompressSession&) = delete;
    DecompressSession& operator=(const DecompressSession&) = delete;

    void Guard(const wchar_t* what, void (*step)(DecompressSession&)) {
        if (!RunGuarded(errors, [&] { step(*this); })) ThrowJpegError(what, errors);
    }
    void ReadHeader() {
        if (data_.empty()) throw Exception(L"JPEG データがありません");
        Guard(L"JPEG ヘッダーを読めません", [](DecompressSession& s) {
            jpeg_create_decompress(&s.info);
            s.info.mem->max_memory_to_use = static_cast<long>(kLibraryMemoryLimit);
            jpeg_mem_src(&s.info, s.data_.data(), static_cast<unsigned long>(s.data_.size()));
            jpeg_read_header(&s.info, TRUE);
        });
    }
    // Every 8 x 8 block of a Huffman-coded scan takes at least one bit: data too short for
    // the blocks of even the component with the fewest are cut short, and are refused before
    // memory is taken for the picture. Arithmetic coding has no such floor.
    void CheckEnoughData() const {
        if (info.arith_code) return;
        unsigned long long fewest = ~0ull;
        for (int i = 0; i < info.num_components; ++i) {
            const jpeg_component_info& c = info.comp_info[i];
            fewest = std::min<unsigned long long>(fewest, 1ull * c.width_in_blocks * c.height_in_blocks);
        }
        if (data_.size() * 8 < fewest) throw Exception(kDamagedData);
    }
    void Start() {
        CheckEnoughData();
        info.dct_method = JDCT_ISLOW;
        Guard(L"JPEG を展開できません", [](DecompressSession& s) { jpeg_start_decompress(&s.info); });
    }
    // Reads every output row into `rows`, `stride` bytes apart, and finishes.
    void ReadRows(uint8_t* rows, size_t stride) {
        rows_ = rows;
        stride_ = stride;
        Guard(L"JPEG を展開できません", [](DecompressSession& s) {
            JSAMPROW batch[kRowBatch];
            while (s.info.output_scanline < s.info.output_height) {
                JDIMENSION first = s.info.output_scanline;
                JDIMENSION count = std::min<JDIMENSION>(kRowBatch, s.info.output_height - first);
                for (JDIMENSION i = 0; i < count; ++i) batch[i] = s.rows_ + (first + i) * s.stride_;
                jpeg_read_scanlines(&s.info, batch, count);
            }
        });
        if (errors.dataEnded && !PictureWhole()) throw Exception(kDamagedData);
        Guard(L"JPEG を展開できません", [](DecompressSession& s) { jpeg_finish_decompress(&s.info); });
    }

    jpeg_decompress_struct info{};
    ErrorManager errors;

private:
    // Whether the scans read hold the whole picture, for data that ended without the
    // end-of-image marker; a scan cut short has already stopped decoding. A progressive file
    // is whole when every coefficient of every component came to full precision. A sequential
    // file is whole when its one scan held every component; one whose components come in
    // scans of their own (rare) cannot show whether a scan is missing.
    bool PictureWhole() const {
        if (!info.progressive_mode) return info.comps_in_scan == info.num_components;
        for (int c = 0; c < info.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (info.coef_bits[c][k] != 0) return false;
        return true;
    }

    const std::vector<uint8_t>& data_;
    uint8_t* rows_ = nullptr;
    size_t stride_ = 0;
};

// Four bytes a pixel, C M Y K, become B G R in place. Adobe's files (the APP14 marker) hold
// the inks inverted, 255 for none; the others hold the inks as they are.
void CmykToRgb(TBitmap& picture, bool inverted) {
    uint32_t* pixel = picture.Pixels();
    const size_t count = static_cast<size_t>(picture.Width()) * picture.Height();
    for (size_t i = 0; i < count; ++i) {
        uint32_t inks = inverted ? pixel[i] : ~pixel[i];
        uint32_t c = inks & 0xFF, m = inks >> 8 & 0xFF, y = inks >> 16 & 0xFF, k = inks >> 24;
        auto level = [k](uint32_t ink) { return (ink * k + 127) / 255; };
        pixel[i] = level(y) | level(m) << 8 | level(c) << 16;
    }
}

}  // namespace

TJpegImage TJpegImage::Compress(const TBitmap& picture, bool grayscale, int quality) {
    if (picture.Empty()) throw Exception(L"空の画像は JPEG にできません");
    if (picture.Width() > JPEG_MAX_DIMENSION || picture.Height() > JPEG_MAX_DIMENSION)
        throw Exception(L"画像が大きすぎて JPEG にできません");
    CompressSession s;
    if (!RunGuarded(s.errors, [&] { CompressRows(s, picture, grayscale, quality); }))
        ThrowJpegError(L"JPEG に圧縮できません", s.errors);
    return TJpegImage(std::vector<uint8_t>(s.buffer, s.buffer + s.size));
}

TJpegImage TJpegImage::LoadFromFile(const std::wstring& path) { return TJpegImage(ReadWholeFile(path)); }

void TJpegImage::SaveToFile(const std::wstring& path) const { WriteWholeFile(path, data_.data(), data_.size()); }

TJpegInfo TJpegImage::ReadInfo() const {
    DecompressSession s(data_);
    s.ReadHeader();
    return {static_cast<int>(s.info.image_width), static_cast<int>(s.info.image_height), s.info.num_components};
}

TBitmap TJpegImage::Decode() const {
    DecompressSession s(data_);
    s.ReadHeader();
    CheckFilePictureSize(s.info.image_width, s.info.image_height);
    // Print work and image editors write CMYK, or YCCK that the library turns into CMYK.
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    s.Start();
    TBitmap picture(static_cast<int>(s.info.output_width), static_cast<int>(s.info.output_height));
    s.ReadRows(reinterpret_cast<uint8_t*>(picture.Pixels()), static_cast<size_t>(picture.Width()) * 4);
    if (cmyk) CmykToRgb(picture, s.info.saw_Adobe_marker);
    return picture;
}

TGrayImage TJpegImage::DecodeGray8() const {
    DecompressSession s(data_);
    s.ReadHeader();
    s.info.out_color_space = JCS_GRAYSCALE;
    s.info.quantize_colors = TRUE;
    s.info.desired_number_of_colors = 236;
    s.info.dither_mode = JDITHER_FS;
    s.info.two_pass_quantize = FALSE;
    s.Start();

    TGrayImage image;
    image.width = static_cast<int>(s.info.output_width);
    image.height = static_cast<int>(s.info.output_height);
    image.stride = (static_cast<size_t>(image.width) + 3) & ~size_t{3};
    image.grayLevels.assign(s.info.colormap[0], s.info.colormap[0] + s.info.actual_number_of_colors);
    image.indices.resize(image.stride * image.height);
    s.ReadRows(image.indices.data(), image.stride);
    return image;
}

}  // namespace imagefile
