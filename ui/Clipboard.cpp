/*
 * Wraps the system clipboard in the single TClipboard that Clipboard() returns. Each operation
 * opens it through ClipboardScope. Open and Close count nesting, so a caller can hold the
 * clipboard across several calls while each inner call opens and closes without releasing it.
 * emptied_ is reset on each real open, so the first write of that open empties the clipboard and
 * later writes add formats beside it. Memory given to SetClipboardData is released from its owner
 * only when the call succeeds.
 */
#include "ui/Clipboard.h"

#include <algorithm>
#include <cstring>

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Exception.h"
#include "ui/Handles.h"

namespace ui {

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

void TClipboard::Open() {
    if (openCount_ == 0) {
        // Another program may hold the clipboard for a moment; try briefly before giving up.
        bool opened = false;
        // Up to five tries with a 10 ms pause after each failure, so about 50 ms of waiting before
        // it throws.
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            opened = ::OpenClipboard(Application().OwnerWindow()) != FALSE;
            if (!opened) ::Sleep(10);
        }
        if (!opened) throw Exception(L"クリップボードを開けません");
        emptied_ = false;
    }
    ++openCount_;
}

void TClipboard::Close() {
    // An unmatched Close does nothing, so the count never goes below zero.
    if (openCount_ == 0) return;
    if (--openCount_ == 0) ::CloseClipboard();
}

std::wstring TClipboard::AsText() {
    ClipboardScope scope;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        // Offered but not delivered (its owner could not render it) is no text at all.
        if (HasFormat(CF_UNICODETEXT)) throw Exception(L"クリップボードのテキストを読めません");
        return {};
    }
    GlobalLockScope<const wchar_t> text(data);
    if (!text.get()) return {};
    // The block can be larger than the text. wcsnlen stops at the first null or at the block's
    // end, so an unterminated block is never read past.
    size_t limit = ::GlobalSize(data) / sizeof(wchar_t);
    return std::wstring(text.get(), wcsnlen(text.get(), limit));
}

std::optional<DWORD> TClipboard::AsDword(UINT format) {
    ClipboardScope scope;
    HANDLE data = ::GetClipboardData(format);
    // A block shorter than four bytes gives nothing rather than a read past its end.
    if (!data || ::GlobalSize(data) < sizeof(DWORD)) return std::nullopt;
    GlobalLockScope<const DWORD> value(data);
    if (!value.get()) return std::nullopt;
    return *value.get();
}

void TClipboard::ReadBytes(UINT format, const std::function<size_t(const uint8_t*, size_t)>& measure,
                           std::vector<uint8_t>& bytes) {
    bytes.clear();
    ClipboardScope scope;
    HANDLE data = ::GetClipboardData(format);
    if (!data) return;
    GlobalLockScope<const uint8_t> locked(data);
    if (!locked.get()) return;
    const size_t size = ::GlobalSize(data);
    // measure's answer is capped at the block size, so an oversized count copies only the block.
    const size_t taken = std::min(measure(locked.get(), size), size);
    bytes.assign(locked.get(), locked.get() + taken);
}

UINT PngClipboardFormat() {
    // Registered on the first call only. The system gives the same id for the same name, so other
    // programs' "PNG" data matches.
    static const UINT format = ::RegisterClipboardFormatW(L"PNG");
    return format;
}

void TClipboard::Adding() {
    // Emptying inside an open also makes the opening window the clipboard's owner.
    if (!emptied_) {
        ::EmptyClipboard();
        emptied_ = true;
    }
}

void TClipboard::SetTextBuf(const std::wstring& text) {
    ClipboardScope scope;
    Adding();
    // The size includes the terminating null: "ab" takes 3·2 = 6 bytes.
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // The system owns the memory only if SetClipboardData succeeds; otherwise UniqueGlobal frees
    // it.
    UniqueGlobal mem(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!mem) throw Exception(L"クリップボードに書き込めません");
    {
        GlobalLockScope<wchar_t> target(mem.get());
        std::memcpy(target.get(), text.c_str(), bytes);
    }
    // The system offers CF_TEXT in the ANSI code page from this.
    if (::SetClipboardData(CF_UNICODETEXT, mem.get())) mem.release();
}

void TClipboard::Clear() {
    ClipboardScope scope;
    ::EmptyClipboard();
    // Marked emptied, so a later write in the same open adds to the clipboard instead of emptying
    // it again.
    emptied_ = true;
}

void TClipboard::GetBitmap(TBitmap& picture) {
    ClipboardScope scope;
    auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    if (!bitmap) throw Exception(L"クリップボードにビットマップがありません");
    // CF_PALETTE may be absent; Assign then reads the bitmap without a palette.
    auto palette = static_cast<HPALETTE>(::GetClipboardData(CF_PALETTE));
    picture.Assign(bitmap, palette);
}

// The device bitmap is made before the clipboard is opened, so a failure there never touches the
// clipboard.
void TClipboard::SetBitmap(const TBitmap& picture) { SetBitmapHandle(CreateDeviceBitmap(picture)); }

void TClipboard::SetBitmapHandle(UniqueBitmap bitmap) {
    ClipboardScope scope;
    Adding();
    if (::SetClipboardData(CF_BITMAP, bitmap.get())) bitmap.release();
}

}  // namespace ui
