#include "clipboard/PrivateContent.h"

#include <windows.h>

#include "ui/Clipboard.h"

namespace clipboard {

const wchar_t kExcludeFromMonitorsFormat[] = L"ExcludeClipboardContentFromMonitorProcessing";
const wchar_t kHistoryPermissionFormat[] = L"CanIncludeInClipboardHistory";

bool AsksNotToBeKept() {
    static const UINT exclude = ::RegisterClipboardFormatW(kExcludeFromMonitorsFormat);
    static const UINT permission = ::RegisterClipboardFormatW(kHistoryPermissionFormat);
    ui::TClipboard& clipboard = ui::Clipboard();
    if (exclude && clipboard.HasFormat(exclude)) return true;
    if (!permission || !clipboard.HasFormat(permission)) return false;
    // A permission that cannot be read counts as a refusal: keeping a password by mistake
    // is the worse fault.
    std::optional<DWORD> allowed = clipboard.AsDword(permission);
    return !allowed || *allowed == 0;
}

}  // namespace clipboard
