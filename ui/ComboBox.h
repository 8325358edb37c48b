#pragma once
// A drop-down combo box, with an edit part or as a plain list to choose from; items may
// carry an attached value.
#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class TComboBox : public TControl {
public:
    enum class Kind { Editable, ListOnly };
    TComboBox(TWinContainer* parent, int left, int top, int width, int height, Kind kind = Kind::Editable);

    int Count() const;
    std::wstring Item(int index) const;
    int ItemValue(int index) const;
    void Add(const std::wstring& text, int value = 0);
    void Insert(int index, const std::wstring& text, int value = 0);
    void Delete(int index);
    void Clear();

    // -1 when nothing is selected. Setting it raises no event.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Caret position and length of the selection in the edit part.
    void SetEditSelection(int start, int length);

    // The user picked another entry or typed in the edit part.
    std::function<void()> OnChange;
    void HandleCommand(WORD code) override;

protected:
    TComboBox(TWinContainer* parent, int left, int top, int width, int height, DWORD style);
};

}  // namespace ui
