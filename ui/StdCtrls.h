#pragma once
// Labels, edits, check boxes and push buttons with glyphs.
#include <functional>

#include "ui/Control.h"
#include "ui/Handles.h"

namespace ui {

class TBitmap;

class TLabel : public TControl {
public:
    TLabel(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height);
    // Makes the label exactly as wide as its caption.
    void FitToText();
    void SetFontColor(COLORREF color) { color_ = color; }
    void SetUnderline(bool underline);
    HBRUSH CtlColor(HDC dc) override;

protected:
    void FontChanged() override;

private:
    COLORREF color_ = CLR_INVALID;
    bool underline_ = false;
    UniqueFont underlineFont_;
};

class TEdit : public TControl {
public:
    struct Params {
        bool readOnly = false;
        bool tabStop = true;
        // Several lines, broken at the box's width, with a scroll bar.
        bool multiLine = false;
    };
    TEdit(TWinContainer* parent, int left, int top, int width, int height, Params params);
    TEdit(TWinContainer* parent, int left, int top, int width, int height)
        : TEdit(parent, left, top, width, height, Params{}) {}
    std::function<void()> OnChange;
    void HandleCommand(WORD code) override;
};

// A check box with three states, 0 unchecked, 1 checked, 2 grayed. Only the program sets
// the grayed state; a click turns the box checked or unchecked.
class TCheckBox : public TControl {
public:
    TCheckBox(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height);
    int State() const;
    void SetState(int state);
    bool Checked() const { return State() == 1; }
    void HandleCommand(WORD code) override;
};

// A push button that shows a 16-pixel glyph beside its caption, with a separate disabled look.
class TBitBtn : public TControl {
public:
    TBitBtn(TWinContainer* parent, const std::wstring& caption, int left, int top, int width, int height);
    ~TBitBtn() override;
    void SetGlyph(const TBitmap& normal, const TBitmap& disabled);
    void SetDefault(bool isDefault);
    void HandleCommand(WORD code) override;

private:
    UniqueImageList images_;
};

}  // namespace ui
