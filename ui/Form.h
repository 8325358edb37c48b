#pragma once
// A top-level window of ours: caption, font, menu, key preview, message map, modal loop.
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "ui/Control.h"
#include "ui/Dpi.h"
#include "ui/Handles.h"
#include "ui/Menu.h"

namespace ui {

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

enum TModalResult { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL };

struct TFontSpec {
    std::wstring name = L"ＭＳ Ｐゴシック";
    int height = 12;  // in units of 1/96 inch
    BYTE charset = SHIFTJIS_CHARSET;
};

class TForm : public TWinContainer {
public:
    struct Params {
        const wchar_t* className = L"TForm";
        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
        DWORD exStyle = WS_EX_CONTROLPARENT;
        TForm* owner = nullptr;
        TFontSpec font;
        // False for a form laid over the screen's own pixels: its figures are pixels.
        bool scaled = true;
    };
    // A modal dialog's window: fixed frame, caption and close box, no minimise or maximise.
    static Params DialogParams(const wchar_t* className, TForm* owner);
    explicit TForm(const Params& params);
    ~TForm() override;

    void SetClientSize(int width, int height);
    // Centred on the monitor under the mouse.
    void CenterOnScreen();
    // Moves the window onto its monitor's work area, made smaller where it does not fit
    // (a large scale on a small screen).
    void KeepInWorkArea();
    HFONT Font() const override { return font_.get(); }
    int Dpi() const override { return scaled_ ? dpi_ : kDesignDpi; }
    void SetMenu(TMainMenu* menu);

    // Runs OnDestroy once (errors shown in the standard error box), then destroys the window.
    void Release();
    // On its way out: closed as the application's main form (the loop is ending) or released.
    bool Closing() const { return closing_; }

    int ShowModal();
    void SetModalResult(int result) { modalResult_ = result; }
    int ModalResult() const { return modalResult_; }

    bool KeyPreview = false;
    // The form takes every key itself: Enter, Esc, Tab and the arrows are not dialog keys.
    bool OwnKeys = false;
    // Gets the focus when the form is first activated; later activations give it back to
    // the control that had it last. Without one the focus is left to the system.
    TControl* ActiveControl = nullptr;
    std::function<void()> OnDestroy;
    // After the form moved to a display of another scale and every figure was converted:
    // what is drawn or measured in pixels (glyphs, icons, text widths) is made again.
    std::function<void()> OnDpiChanged;
    std::function<void(WORD& key, unsigned shift)> OnKeyUpPreview;
    // Messages handled by the form itself (message number -> handler).
    std::unordered_map<UINT, std::function<void(TMessage&)>> MessageMap;

    // Called by the application's loop for every key message aimed at this form.
    bool PreviewKey(const MSG& msg);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void CreateFormFont();
    void ChangeDpi(int dpi, const RECT& suggested);

    TFontSpec fontSpec_;
    bool scaled_;
    int dpi_;
    UniqueFont font_;
    TMainMenu* menu_ = nullptr;
    // True when it gave the focus to a control of ours.
    bool Activated(WPARAM state);
    HWND lastFocus_ = nullptr;  // borrowed: a child of ours, checked before use
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool released_ = false;
    bool closing_ = false;
};

// Shows the form modally with `openForm` pointing at it while it is open, for those that look
// for it then (the tray bringing it to the front, the tests).
template <class Form, class Field>
int ShowModalAs(Form& form, Field*& openForm) {
    openForm = &form;
    struct Forget {
        Field*& field;
        ~Forget() { field = nullptr; }
    } forget{openForm};
    return form.ShowModal();
}

}  // namespace ui
