#pragma once
// Telling a new clipboard change from a second notice about one already taken in.
#include <windows.h>

namespace clipboard {

// What a clipboard-changed notice found, and what the handler took from it.
struct TNotice {
    enum class Content { Nothing, Text, Bitmap };
    DWORD sequence = 0;  // the clipboard's sequence number; 0 when the system does not say
    HWND owner = nullptr;
    DWORD tick = 0;
    bool fromX11Bridge = false;  // the owner is Wine's bridge to the X11 clipboard
    Content taken = Content::Nothing;
};

// The clipboard as it stands now; nothing taken yet.
TNotice CurrentNotice();

// Nothing has changed since the last notice: the chain told this window twice.
bool SameChange(const TNotice& last, const TNotice& now);

// One copy in an X program reaches Wine's bridge as two events (it loses the X selection
// and sees the owner change) and the bridge imports it twice: two changes a moment apart
// with the same content. True when `now` may be that second import; the caller compares
// the content with what the last notice took.
bool MayRepeatLastImport(const TNotice& last, const TNotice& now);

}  // namespace clipboard
