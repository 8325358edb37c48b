#include "clipboard/ClipboardNotice.h"

#include <string_view>

namespace clipboard {

namespace {
// Both imports of one copy follow each other at once; copies made by a person do not.
constexpr DWORD kRepeatWindowMs = 300;
}  // namespace

TNotice CurrentNotice() {
    TNotice notice;
    notice.sequence = ::GetClipboardSequenceNumber();
    notice.owner = ::GetClipboardOwner();
    notice.tick = ::GetTickCount();
    wchar_t name[64] = {};
    if (notice.owner) ::GetClassNameW(notice.owner, name, 64);
    notice.fromX11Bridge = std::wstring_view(name) == L"__wine_clipboard_manager";
    return notice;
}

bool SameChange(const TNotice& last, const TNotice& now) { return now.sequence != 0 && now.sequence == last.sequence; }

bool MayRepeatLastImport(const TNotice& last, const TNotice& now) {
    return now.fromX11Bridge && last.fromX11Bridge && now.owner == last.owner && last.taken != TNotice::Content::Nothing &&
           now.tick - last.tick <= kRepeatWindowMs;
}

}  // namespace clipboard
