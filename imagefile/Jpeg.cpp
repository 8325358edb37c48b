#include "imagefile/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "ui/Exception.h"
#include "ui/FileIO.h"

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
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (damaged data the library works around) are not printed anywhere.
void IgnoreMessage(j_common_ptr) {}

jpeg_error_mgr* InstallErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpBack;
    errors.pub.output_message = IgnoreMessage;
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

[[noreturn]] void ThrowJpegError(const wchar_t* what, const ErrorManager& errors) {
    std::wstring text(what);
    text += L": ";
    for (const char* c = errors.message; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
    throw Exception(text);
}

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
            jpeg_mem_src(&s.info, s.data_.data(), static_cast<unsigned long>(s.data_.size()));
            jpeg_read_header(&s.info, TRUE);
        });
    }
    void Start() {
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
            jpeg_finish_decompress(&s.info);
        });
    }

    jpeg_decompress_struct info{};
    ErrorManager errors;

private:
    const std::vector<uint8_t>& data_;
    uint8_t* rows_ = nullptr;
    size_t stride_ = 0;
};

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
    s.info.out_color_space = JCS_EXT_BGRX;
    s.Start();
    TBitmap picture(static_cast<int>(s.info.output_width), static_cast<int>(s.info.output_height));
    s.ReadRows(reinterpret_cast<uint8_t*>(picture.Pixels()), static_cast<size_t>(picture.Width()) * 4);
    // The library pads data that end early or are damaged; such a file is not shown as a picture.
    if (s.info.err->num_warnings > 0) throw Exception(L"JPEG データが途中で切れているか壊れています");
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
