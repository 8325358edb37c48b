/*
 * Builds a number field from a stock edit and an up-down control created as its sibling, and keeps
 * its value inside min_ to max_. The constructor creates the edit, then the arrows, attaches them
 * and sets their range before the first SetValue, which writes both the text and the arrows'
 * position. Value() parses the typed text and clamps it, and losing the focus rewrites the text to
 * that clamped value.
 */
#include "ui/SpinEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "ui/Text.h"

namespace ui {

TCSpinEdit::TCSpinEdit(TWinContainer* parent, int left, int top, int width, int height, int minValue, int maxValue,
                       int value)
    : TControl(parent), min_(minValue), max_(maxValue) {
    InitBounds(left, top, width, height);
    CreateStock(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    // The arrows are made a child of the edit's parent, so the edit's handle must exist first.
    upDown_ =
        ::CreateWindowExW(0, UPDOWN_CLASSW, L"",
                          WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT, 0,
                          0, 0, 0, ::GetParent(Handle()), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    AttachArrows();
    ::SendMessageW(upDown_, UDM_SETRANGE32, min_, max_);
    SetValue(value);
}

void TCSpinEdit::AttachArrows() {
    // Taking the edit as its buddy puts the arrows at its right and narrows it by their width.
    ::SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
}

void TCSpinEdit::SetPixelBounds(const RECT& pixels) {
    if (EqualRect(&pixels, &PixelBounds())) return;
    // The arrows are attached again after new bounds so that they follow the edit's new right
    // edge.
    TControl::SetPixelBounds(pixels);
    AttachArrows();
}

void TCSpinEdit::FitDigits(int digits) {
    RECT edit, text, arrows;
    ::GetWindowRect(Handle(), &edit);
    ::SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    ::GetWindowRect(upDown_, &arrows);
    // Borders and margins of the edit, the arrows, and a pixel for the caret after the last digit.
    int frame = (edit.right - edit.left) - (text.right - text.left) + (arrows.right - arrows.left) + 1;
    // Example: digits 3 measures "999", and the width becomes that text's width plus the frame.
    int digitsWidth = TextExtentPixels(Handle(), std::wstring(static_cast<size_t>(digits), L'9')).cx;
    SetPixelSize(digitsWidth + frame, PixelBounds().bottom - PixelBounds().top);
}

int TCSpinEdit::Value() const { return std::clamp(ParseInteger(Text()).value_or(min_), min_, max_); }

void TCSpinEdit::SetValue(int value) {
    value = std::clamp(value, min_, max_);
    SetText(std::to_wstring(value));
    ::SendMessageW(upDown_, UDM_SETPOS32, 0, value);
}

void TCSpinEdit::HandleCommand(WORD code) {
    // Rewrites only when the text differs from the clamped value: "abc" becomes the minimum, "007"
    // becomes "7".
    if (code == EN_KILLFOCUS && Text() != std::to_wstring(Value())) SetValue(Value());
}

}  // namespace ui
