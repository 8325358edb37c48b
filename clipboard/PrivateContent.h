#pragma once
// Clipboard content whose owner asks watchers not to keep it: password managers and the
// like mark what they copy with registered formats.

namespace clipboard {

// "ExcludeClipboardContentFromMonitorProcessing", whatever it holds.
extern const wchar_t kExcludeFromMonitorsFormat[];
// "CanIncludeInClipboardHistory": a DWORD, 0 forbids keeping the content.
extern const wchar_t kHistoryPermissionFormat[];

// True when the clipboard's current content carries either mark.
bool AsksNotToBeKept();

}  // namespace clipboard
