#pragma once
// One shell file list on a form of its own, and a temporary folder for it to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "ui/Form.h"
#include "viewer/Shlistview.h"

class ShellListFixture : public testing::Test {
public:
    using Names = std::vector<std::wstring>;

protected:
    ShellListFixture() { form.SetClientSize(640, 480); }

    // Empty files, and folders for names that end in "\".
    static void Make(const std::wstring& folder, const Names& names);
    void Make(const Names& names) const { Make(dir.Path(), names); }
    // The folder's path as the shell gives it: no "\" at the end.
    std::wstring Path() const { return dir.Path().substr(0, dir.Path().size() - 1); }
    void ShowDir() { list.SetDirectoryName(dir.Path()); }

    Names Captions() const;
    int IndexOf(const std::wstring& caption) const;
    void Select(const std::wstring& caption);

    testsupport::TempFolder dir;
    ui::TForm form{ui::TForm::Params{}};
    viewer::TSHListView list{&form, ui::TAlign::Client};
};
