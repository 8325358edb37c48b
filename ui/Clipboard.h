#pragma once
// The system clipboard: nested Open/Close, format tests, text and bitmaps both ways.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Handles.h"

namespace ui {

class TBitmap;

class TClipboard {
public:
    void Open();   // nests: only the outermost Open opens the clipboard
    void Close();  // only the outermost Close closes it; extra calls do nothing
    bool HasFormat(UINT format) const { return ::IsClipboardFormatAvailable(format) != FALSE; }
    // Empty when no text is offered; throws when text is offered but cannot be had.
    std::wstring AsText();
    // The format's data read as a DWORD; nothing when it is not offered or is shorter.
    std::optional<DWORD> AsDword(UINT format);
    // Only the first `measure(data, size)` bytes of the format's data, into `bytes`, whose
    // memory is reused: the rest of the block is never copied, and `bytes` is left empty when
    // `measure` gives 0 or the format is not offered.
    void ReadBytes(UINT format, const std::function<size_t(const uint8_t*, size_t)>& measure,
                   std::vector<uint8_t>& bytes);
    // Replaces the whole content by the text.
    void SetTextBuf(const std::wstring& text);
    // Empties the clipboard of every format.
    void Clear();
    // Copies the clipboard's bitmap (with its palette) into the picture.
    void GetBitmap(TBitmap& picture);
    // Replaces the whole content by the picture as CF_BITMAP.
    void SetBitmap(const TBitmap& picture);
    // Replaces the whole content by a device-dependent bitmap, which the clipboard then owns
    // (if it cannot be placed, it is freed here). Saves the copy SetBitmap makes.
    void SetBitmapHandle(UniqueBitmap bitmap);

private:
    void Adding();
    int openCount_ = 0;
    bool emptied_ = false;
};

TClipboard& Clipboard();

// The registered format "PNG": a whole PNG file, as browsers, image editors and, under Wine,
// X11 programs (image/png) offer pictures.
UINT PngClipboardFormat();

// How messages name a picture that came from the clipboard.
constexpr wchar_t kClipboardPictureName[] = L"(クリップボード)";

// Open ... Close as a scope.
class ClipboardScope {
public:
    ClipboardScope() { Clipboard().Open(); }
    ~ClipboardScope() { Clipboard().Close(); }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
};

}  // namespace ui
