/*
 * Wraps the Windows combo box control, where each operation is a single message to the window and
 * each item carries an int as its item data. The parent reflects notifications to HandleCommand.
 * On a selection change, an editable box first copies the chosen entry's text into its edit part,
 * then raises OnClick and then OnChange. Typing in the edit part raises only OnChange.
 */
#include "ui/ComboBox.h"

#include <windows.h>

namespace ui {

TComboBox::TComboBox(TWinContainer* parent, int left, int top, int width, int height, Kind kind)
    : TComboBox(parent, left, top, width, height,
                static_cast<DWORD>(kind == Kind::Editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST)) {}

TComboBox::TComboBox(TWinContainer* parent, int left, int top, int width, int height, DWORD style) : TControl(parent) {
    // The height given is the drop-down list's; the edit part takes the font's height.
    InitBounds(left, top, width, height);
    CreateStock(L"COMBOBOX", style | WS_VSCROLL | WS_TABSTOP);
}

int TComboBox::Count() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

std::wstring TComboBox::Item(int index) const {
    LRESULT n = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
    // An index outside the list gives CB_ERR, and the result is then an empty string.
    if (n == CB_ERR) return {};
    // One extra character leaves room for the terminator; the resize then trims to the length
    // actually copied (5 characters: a buffer of 6, resized to 5).
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = ::SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == CB_ERR ? 0 : static_cast<size_t>(n));
    return text;
}

int TComboBox::ItemValue(int index) const {
    return static_cast<int>(::SendMessageW(Handle(), CB_GETITEMDATA, index, 0));
}

void TComboBox::Add(const std::wstring& text, int value) { Insert(-1, text, value); }

void TComboBox::Insert(int index, const std::wstring& text, int value) {
    LRESULT at = ::SendMessageW(Handle(), CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    // CB_INSERTSTRING returns the new position, or a negative error code on failure; the value is
    // attached only when an item was inserted. An index of -1 appends.
    if (at >= 0) ::SendMessageW(Handle(), CB_SETITEMDATA, at, value);
}

void TComboBox::Delete(int index) { ::SendMessageW(Handle(), CB_DELETESTRING, index, 0); }

void TComboBox::Clear() { ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

int TComboBox::ItemIndex() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) {
    ::SendMessageW(Handle(), CB_SETCURSEL, index >= 0 && index < Count() ? index : -1, 0);
}

void TComboBox::SetEditSelection(int start, int length) {
    ::SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + length));
}

void TComboBox::HandleCommand(WORD code) {
    if (code == CBN_SELCHANGE) {
        // The edit part takes the chosen entry's text only after this notice; do it first.
        int index = ItemIndex();
        // CBS_DROPDOWNLIST contains CBS_DROPDOWN's bit, so the whole mask must match; only a
        // list-only box has both bits set.
        if (index >= 0 && (::GetWindowLongPtrW(Handle(), GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
            SetText(Item(index));
        if (OnClick) OnClick();
        if (OnChange) OnChange();
    } else if (code == CBN_EDITCHANGE && OnChange) {
        OnChange();
    }
}

}  // namespace ui
