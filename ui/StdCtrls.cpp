/*
 * Wraps stock Win32 controls: a static label, an edit, a three-state check box and a push button
 * showing an image list. Each constructor sets the bounds before creating the window and sets the
 * caption after it. Clicks and edits reach HandleCommand as notification codes and are passed on
 * to OnChange or OnClick when those are set.
 */
#include "ui/StdCtrls.h"

#include <commctrl.h>

#include "ui/Bitmap.h"

namespace ui {

TLabel::TLabel(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height)
    : TControl(parent) {
    InitBounds(left, top, width, height);
    CreateStock(L"STATIC", SS_LEFT | SS_NOTIFY);
    SetText(caption);
}

void TLabel::FitToText() { SetWidth(TextExtent(Handle(), Text()).cx); }

void TLabel::SetUnderline(bool underline) {
    underline_ = underline;
    // The underlined font is built from the parent's current font, so the label keeps its face and
    // size.
    LOGFONTW lf{};
    ::GetObjectW(Parent()->Font(), sizeof(lf), &lf);
    lf.lfUnderline = underline;
    underlineFont_.reset(::CreateFontIndirectW(&lf));
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(underlineFont_.get()), TRUE);
}

void TLabel::FontChanged() {
    // A label with a font of its own makes it again from the form's new font.
    if (underlineFont_) {
        SetUnderline(underline_);
    } else {
        TControl::FontChanged();
    }
}

HBRUSH TLabel::CtlColor(HDC dc) {
    // CLR_INVALID means no colour of its own, so the system text colour stays.
    if (color_ != CLR_INVALID) ::SetTextColor(dc, color_);
    ::SetBkMode(dc, TRANSPARENT);
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

TEdit::TEdit(TWinContainer* parent, int left, int top, int width, int height, Params params) : TControl(parent) {
    InitBounds(left, top, width, height);
    // A multi-line edit wraps and scrolls vertically; a single line scrolls horizontally instead.
    DWORD style = (params.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL) |
                  (params.readOnly ? ES_READONLY : 0) | (params.tabStop ? WS_TABSTOP : 0);
    CreateStock(L"EDIT", style, WS_EX_CLIENTEDGE);
}

void TEdit::HandleCommand(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange();
}

TCheckBox::TCheckBox(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height)
    : TControl(parent) {
    InitBounds(left, top, width, height);
    // BS_3STATE, not BS_AUTO3STATE: the button never changes its state itself, HandleCommand sets
    // it.
    CreateStock(L"BUTTON", BS_3STATE | WS_TABSTOP);
    SetText(caption);
}

int TCheckBox::State() const {
    switch (::SendMessageW(Handle(), BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return 1;
        case BST_INDETERMINATE:
            return 2;
        default:
            return 0;
    }
}

void TCheckBox::SetState(int state) {
    // Any state other than 1 or 2 unchecks the box.
    WPARAM check = state == 1 ? BST_CHECKED : state == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    ::SendMessageW(Handle(), BM_SETCHECK, check, 0);
}

void TCheckBox::HandleCommand(WORD code) {
    if (code != BN_CLICKED) return;
    // A click gives checked unless the box was checked, so grayed (2) goes to checked.
    SetState(State() == 1 ? 0 : 1);
    if (OnClick) OnClick();
}

TBitBtn::TBitBtn(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height)
    : TControl(parent) {
    InitBounds(left, top, width, height);
    CreateStock(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    SetText(caption);
}

TBitBtn::~TBitBtn() {
    if (Handle()) {
        // Detaches the image list, since images_ destroys it after this body while the window
        // handle may still exist.
        BUTTON_IMAGELIST none{};
        none.himl = nullptr;
        ::SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&none));
    }
}

void TBitBtn::SetGlyph(const TBitmap& normal, const TBitmap& disabled) {
    images_.reset(::ImageList_Create(normal.Width(), normal.Height(), ILC_COLOR32 | ILC_MASK, 6, 0));
    // One picture per button state: normal, hot, pressed, disabled, default, stylus hot.
    for (int state = 0; state < 6; ++state) {
        const TBitmap& glyph = state == 3 ? disabled : normal;
        // Each picture is a device bitmap copied from the glyph, its magenta pixels masked out as
        // transparent.
        UniqueBitmap copy = CreateDeviceBitmap(glyph);
        ::ImageList_AddMasked(images_.get(), copy.get(), RGB(255, 0, 255));
    }
    BUTTON_IMAGELIST list{};
    list.himl = images_.get();
    // A left margin of ToPixels(4) keeps the glyph off the button's edge.
    list.margin = {ToPixels(4), 0, 0, 0};
    list.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    ::SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
}

void TBitBtn::SetDefault(bool isDefault) {
    // Clears the default bit, then ORs in BS_DEFPUSHBUTTON or BS_PUSHBUTTON, which is zero; other
    // style bits stay.
    LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(BS_DEFPUSHBUTTON);
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
}

void TBitBtn::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

}  // namespace ui
