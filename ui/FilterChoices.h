#pragma once
// The choices of a file-type box: a text to show and the mask it stands for.
#include <span>
#include <string>

#include "ui/ComboBox.h"

namespace ui {

struct TFilterChoice {
    const wchar_t* text;
    const wchar_t* mask;
};

// Fills the box with the choices' texts, the first one chosen.
inline void SetFilterChoices(TComboBox& box, std::span<const TFilterChoice> choices) {
    box.Clear();
    for (const TFilterChoice& choice : choices) box.Add(choice.text);
    box.SetItemIndex(0);
}

// The mask of the choice at the index; empty when there is none.
inline std::wstring FilterMask(std::span<const TFilterChoice> choices, int index) {
    return index >= 0 && index < static_cast<int>(choices.size()) ? choices[static_cast<size_t>(index)].mask : L"";
}

}  // namespace ui
