#pragma once
// Base of every control: one HWND, bounds, docking, visibility, text and the common events.
// Positions and sizes are in units of 1/96 inch (pixels at 100 %); the control keeps them as
// pixels at its form's DPI, so the same figures give the same physical size on any display.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Shift state flags as the key and mouse events pass them.
// ssWin only in shortcuts: the Windows key is never a state of a key message here.
enum TShift : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssWin = 8 };
unsigned CurrentShiftState();

class TWinContainer;

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return hwnd_; }
    TWinContainer* Parent() const { return parent_; }
    static TControl* FromHandle(HWND wnd);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    int Left() const { return FromPixels(pixels_.left); }
    int Top() const { return FromPixels(pixels_.top); }
    int Width() const { return FromPixels(pixels_.right) - Left(); }
    int Height() const { return FromPixels(pixels_.bottom) - Top(); }
    // The height the window really has: a combo box's is its edit part's, not the height given.
    int WindowHeight() const;
    void SetBounds(int left, int top, int width, int height);
    // The bounds in pixels of the parent's client area (of the screen for a form), for what
    // is measured in pixels: pictures, the screen, the system's metrics.
    const RECT& PixelBounds() const { return pixels_; }
    virtual void SetPixelBounds(const RECT& pixels);
    void SetPixelSize(int width, int height);
    void MoveToPixels(int left, int top);

    // The DPI the control's figures are scaled to: its form's.
    virtual int Dpi() const;
    int ToPixels(int units) const;
    int FromPixels(int pixels) const;
    // The form's DPI changed: the same figures in the new DPI's pixels.
    virtual void DpiChanged(int oldDpi, int newDpi);
    // The form's font changed; stock controls take it, others may measure again.
    virtual void FontChanged();
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);

    std::wstring Text() const;
    void SetText(const std::wstring& text);

    std::wstring Hint;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnResize;
    std::function<void(WORD& key, unsigned shift)> OnKeyUp;
    // Mouse positions are pixels of the client area, as the screen functions take them.
    std::function<void(unsigned shift, int x, int y)> OnMouseMove;
    std::function<void(int button, unsigned shift, int x, int y)> OnMouseDown;
    std::function<void(int button, unsigned shift, int x, int y)> OnMouseUp;

    // Notifications the parent reflects back to the control that sent them.
    virtual void HandleCommand(WORD /*code*/) {}
    virtual LRESULT HandleNotify(NMHDR* /*header*/) { return 0; }
    virtual void HandleScroll(WORD /*code*/) {}
    virtual HBRUSH CtlColor(HDC /*dc*/) { return nullptr; }
    // An owner-drawn control draws its item; false leaves it to the system.
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

protected:
    explicit TControl(TWinContainer* parent) : parent_(parent) {}
    // Creates a stock control (subclassed) or a window of one of our own classes.
    void CreateStock(const wchar_t* className, DWORD style, DWORD exStyle = 0);
    // Destroys the stock control's window and makes one of the same class and styles, place
    // and font in its place.
    void RecreateStock();
    void CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parentOverride = nullptr);
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual void Resized();
    // The bounds the window is made with, before it exists.
    void InitBounds(int left, int top, int width, int height);

    RECT pixels_{0, 0, 0, 0};

private:
    friend LRESULT CALLBACK OwnWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK StockSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    RECT PixelsOf(int left, int top, int width, int height) const;
    void CreateStockWindow(const wchar_t* className, DWORD style, DWORD exStyle);
    bool HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
    void Attach(HWND wnd);
    void Detach();

    HWND hwnd_ = nullptr;
    TWinContainer* parent_;
    TAlign align_ = TAlign::None;
    bool visible_ = true;
    bool stock_ = false;
};

// A control of our own that holds child controls and lays them out by their Align.
class TWinContainer : public TControl {
public:
    void Realign();
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    const std::vector<TControl*>& Children() const { return children_; }
    virtual HWND ClientHandle() const { return Handle(); }
    virtual RECT LayoutRect() const;
    virtual void ChildBoundsChanged(TControl* /*child*/) {}
    virtual HFONT Font() const;

protected:
    using TControl::TControl;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Resized() override;
    void DpiChanged(int oldDpi, int newDpi) override;
    void FontChanged() override;

private:
    std::vector<TControl*> children_;
};

// The size of a single line of text in the window's font, in the units of its control's
// figures; "&" marks a mnemonic and takes no room of its own.
SIZE TextExtent(HWND wnd, const std::wstring& text);
SIZE TextExtentPixels(HWND wnd, const std::wstring& text);
// A figure in pixels of the window's control (unchanged for a window not of ours).
int ToPixels(HWND wnd, int units);

// Registers (once) a window class of ours that uses the common window procedure.
const wchar_t* OwnWindowClass(const wchar_t* name, UINT style = CS_DBLCLKS,
                              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

}  // namespace ui
