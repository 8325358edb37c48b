#pragma once
// Main and popup menus built from a tree of items. Win32 menus have no hidden items, so a
// menu is rebuilt from the tree whenever an item changes.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct TShortCut {
    WORD key = 0;
    unsigned shift = 0;  // TShift flags
    bool operator==(const TShortCut&) const = default;
};
std::wstring ShortCutToText(TShortCut shortCut);

class TMenu;

class TMenuItem {
public:
    TMenuItem(TMenu* owner, std::wstring caption, TShortCut shortCut, std::function<void()> onClick);
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Adds a child item; a caption of "-" is a separator.
    TMenuItem* Add(std::wstring caption, TShortCut shortCut = {}, std::function<void()> onClick = {});

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // The same for a menu the user has open (WM_INITMENUPOPUP): marks the item in it
    // without rebuilding the menu under the user's cursor.
    void SetCheckedIn(HMENU shown, bool checked);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool IsSeparator() const { return caption_ == L"-"; }
    UINT Command() const { return command_; }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

    std::function<void()> OnClick;
    void Click();

    TMenuItem* FindCommand(UINT command);
    TMenuItem* FindShortCut(TShortCut shortCut);
    void AppendTo(HMENU menu) const;

private:
    TMenu* owner_;
    std::wstring caption_;
    TShortCut shortCut_;
    bool checked_ = false;
    bool visible_ = true;
    UINT command_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMenu {
public:
    TMenu();
    virtual ~TMenu() = default;
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem& Items() { return root_; }
    TMenuItem* FindCommand(UINT command) { return root_.FindCommand(command); }
    TMenuItem* FindShortCut(TShortCut shortCut) { return root_.FindShortCut(shortCut); }
    virtual void Changed() {}

protected:
    TMenuItem root_;
};

class TMainMenu : public TMenu {
public:
    ~TMainMenu() override;
    void AttachTo(HWND window);
    HMENU Handle() const { return menu_; }
    void Changed() override;

private:
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;  // owned by the window while attached
};

class TPopupMenu : public TMenu {
public:
    // Shows the menu at a screen point and runs the chosen item's OnClick.
    void Popup(HWND owner, int x, int y);
    // While the menu is up: the handle, so tests can read and close it.
    HMENU ShownHandle() const { return shown_; }

private:
    HMENU shown_ = nullptr;
};

}  // namespace ui
