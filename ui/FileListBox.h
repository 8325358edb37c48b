#pragma once
// The files of one folder whose names match a mask, sorted; bare names, no folder.
#include <functional>
#include <string>

#include "ui/ListBox.h"

namespace ui {

class TFileListBox : public TListBox {
public:
    struct Params {
        bool multiSelect = false;
    };
    // Shows the files of the process's current folder that match "*.*".
    TFileListBox(TWinContainer* parent, int left, int top, int width, int height, Params params);
    TFileListBox(TWinContainer* parent, int left, int top, int width, int height)
        : TFileListBox(parent, left, top, width, height, Params{}) {}

    const std::wstring& Directory() const { return directory_; }
    void SetDirectory(const std::wstring& path);
    // Patterns separated by ";", such as "*.BMP;*.JPG", matched as the system's file search
    // matches them (without regard to case).
    const std::wstring& Mask() const { return mask_; }
    void SetMask(const std::wstring& mask);
    // Reads the folder again.
    void Update();

    // After every reading of the folder, and when the user changes the selection.
    std::function<void()> OnChange;

protected:
    void SelectionChanged() override;

private:
    std::wstring directory_;
    std::wstring mask_ = L"*.*";
};

}  // namespace ui
