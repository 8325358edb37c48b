#include "ui/HotKeyEdit.h"

#include <commctrl.h>

namespace ui {

THotKeyEdit::THotKeyEdit(TWinContainer* parent, int left, int top, int width, int height) : TControl(parent) {
    InitBounds(left, top, width, height);
    CreateStock(HOTKEY_CLASSW, WS_TABSTOP, WS_EX_CLIENTEDGE);
    // A key alone or with Shift types a character: the control adds Ctrl+Alt to it.
    ::SendMessageW(Handle(), HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
}

WORD THotKeyEdit::Key() const { return LOBYTE(LOWORD(::SendMessageW(Handle(), HKM_GETHOTKEY, 0, 0))); }

BYTE THotKeyEdit::Modifiers() const { return HIBYTE(LOWORD(::SendMessageW(Handle(), HKM_GETHOTKEY, 0, 0))); }

void THotKeyEdit::SetHotKey(WORD key, BYTE modifiers) {
    ::SendMessageW(Handle(), HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
}

void THotKeyEdit::HandleCommand(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange();
}

}  // namespace ui
