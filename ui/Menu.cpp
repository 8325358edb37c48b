/*
 * Builds native menus from a tree of TMenuItem objects. Each item takes its own command id when
 * made, and a setter that changes a value calls the owning TMenu's Changed, which does nothing in
 * the base class and rebuilds the whole menu bar in TMainMenu. A popup menu is built anew each
 * time it is shown, and the picked command is looked up in the tree to run that item's OnClick.
 */
#include "ui/Menu.h"

#include "ui/Control.h"
#include "ui/Handles.h"
#include "ui/KeyNames.h"

namespace ui {

namespace {
// One counter serves every menu, so no two items share an id and FindCommand finds at most one
// item.
UINT NextCommandId() {
    // Well above IDOK/IDCANCEL, which dialog navigation sends with the same message.
    static UINT next = 1000;
    return next++;
}

}  // namespace

// Modifiers come in the order Shift, Ctrl, Alt, Win, so Ctrl with Shift gives "Shift+Ctrl+" and
// then the key's name; key 0 means no shortcut and gives an empty text.
std::wstring ShortCutToText(TShortCut shortCut) {
    if (shortCut.key == 0) return L"";
    std::wstring text;
    if (shortCut.shift & ssShift) text += L"Shift+";
    if (shortCut.shift & ssCtrl) text += L"Ctrl+";
    if (shortCut.shift & ssAlt) text += L"Alt+";
    if (shortCut.shift & ssWin) text += L"Win+";
    return text + KeyName(shortCut.key);
}

TMenuItem::TMenuItem(TMenu* owner, std::wstring caption, TShortCut shortCut, std::function<void()> onClick)
    : OnClick(std::move(onClick)),
      owner_(owner),
      caption_(std::move(caption)),
      shortCut_(shortCut),
      command_(NextCommandId()) {}

// The child shares this item's owner. The returned pointer stays valid as the vector grows,
// because the vector holds the item through a unique_ptr.
TMenuItem* TMenuItem::Add(std::wstring caption, TShortCut shortCut, std::function<void()> onClick) {
    items_.push_back(std::make_unique<TMenuItem>(owner_, std::move(caption), shortCut, std::move(onClick)));
    owner_->Changed();
    return items_.back().get();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    if (shortCut_ == shortCut) return;
    shortCut_ = shortCut;
    owner_->Changed();
}

void TMenuItem::SetCaption(const std::wstring& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    owner_->Changed();
}

void TMenuItem::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    owner_->Changed();
}

void TMenuItem::SetCheckedIn(HMENU shown, bool checked) {
    // Changed is not called here. The stored flag keeps the next rebuild in step, and the open
    // menu is marked by command id.
    checked_ = checked;
    ::CheckMenuItem(shown, command_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TMenuItem::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    owner_->Changed();
}

void TMenuItem::Click() {
    if (OnClick) OnClick();
}

TMenuItem* TMenuItem::FindCommand(UINT command) {
    if (command_ == command) return this;
    for (auto& item : items_) {
        if (TMenuItem* found = item->FindCommand(command)) return found;
    }
    return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    // A hidden item hides its whole subtree. Only leaves with a nonzero key match, so an item that
    // has a submenu is never returned.
    if (!visible_) return nullptr;
    if (shortCut_.key != 0 && shortCut_ == shortCut && items_.empty()) return this;
    for (auto& item : items_) {
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

void TMenuItem::AppendTo(HMENU menu) const {
    for (const auto& item : items_) {
        if (!item->visible_) continue;
        if (item->IsSeparator()) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring text = item->caption_;
        // Wine starts the shortcut column right where the longest caption ends: an
        // ideographic space (one em) keeps the two apart.
        if (item->shortCut_.key) text += L"\u3000\t" + ShortCutToText(item->shortCut_);
        UINT flags = MF_STRING | (item->checked_ ? MF_CHECKED : 0);
        if (item->items_.empty()) {
            ::AppendMenuW(menu, flags, item->command_, text.c_str());
        } else {
            HMENU sub = ::CreatePopupMenu();
            item->AppendTo(sub);
            ::AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        }
    }
}

TMenu::TMenu() : root_(this, L"", {}, {}) {}

TMainMenu::~TMainMenu() {
    if (window_ && ::IsWindow(window_)) ::SetMenu(window_, nullptr);
    if (menu_) ::DestroyMenu(menu_);
}

void TMainMenu::AttachTo(HWND window) {
    window_ = window;
    Changed();
}

// Nothing is built until AttachTo gives a window. The new menu is set before the old one is
// destroyed, so the window never holds a destroyed menu.
void TMainMenu::Changed() {
    if (!window_) return;
    HMENU fresh = ::CreateMenu();
    root_.AppendTo(fresh);
    ::SetMenu(window_, fresh);
    if (menu_) ::DestroyMenu(menu_);
    menu_ = fresh;
    ::DrawMenuBar(window_);
}

void TPopupMenu::Popup(HWND owner, int x, int y) {
    UniqueMenu menu(::CreatePopupMenu());
    root_.AppendTo(menu.get());
    // The owner must be in front, or the menu does not close when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    shown_ = menu.get();
    // With TPM_RETURNCMD the call returns the chosen command, or 0 when the menu is dismissed,
    // instead of posting WM_COMMAND; OnClick then runs after the menu has closed.
    UINT command =
        static_cast<UINT>(::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
    shown_ = nullptr;
    ::PostMessageW(owner, WM_NULL, 0, 0);
    if (command) {
        if (TMenuItem* item = FindCommand(command)) item->Click();
    }
}

}  // namespace ui
