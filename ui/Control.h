#pragma once
// Base of every control: one HWND, bounds, docking, visibility, text and the common events.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Shift state flags as the key and mouse events pass them.
enum TShift : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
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

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.right - bounds_.left; }
    int Height() const { return bounds_.bottom - bounds_.top; }
    // The height the window really has: a combo box's is its edit part's, not the height given.
    int WindowHeight() const;
    virtual void SetBounds(int left, int top, int width, int height);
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

    RECT bounds_{0, 0, 0, 0};

private:
    friend LRESULT CALLBACK OwnWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK StockSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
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

private:
    std::vector<TControl*> children_;
};

// The size of a single line of text in the window's font; "&" marks a mnemonic and takes
// no room of its own.
SIZE TextExtent(HWND wnd, const std::wstring& text);

// Registers (once) a window class of ours that uses the common window procedure.
const wchar_t* OwnWindowClass(const wchar_t* name, UINT style = CS_DBLCLKS,
                              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

}  // namespace ui
