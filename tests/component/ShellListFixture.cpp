/*
 * Helpers for the shell list tests. Make fills a folder with empty files and subfolders. Captions
 * reads the list's first column, and IndexOf and Select find an item in it by exact caption.
 */
#include "component/ShellListFixture.h"

#include <algorithm>

void ShellListFixture::Make(const std::wstring& folder, const Names& names) {
    for (const auto& name : names) {
        // A trailing backslash marks a folder, and it is kept in the path passed to
        // CreateDirectoryW.
        if (name.back() == L'\\')
            ::CreateDirectoryW((folder + name).c_str(), nullptr);
        else
            testsupport::WriteFileBytes(folder + name, "");
    }
}

ShellListFixture::Names ShellListFixture::Captions() const {
    Names captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.ItemText(i, 0));
    return captions;
}

int ShellListFixture::IndexOf(const std::wstring& caption) const {
    Names captions = Captions();
    auto at = std::find(captions.begin(), captions.end(), caption);
    // The first exact match counts, and -1 means not listed.
    return at == captions.end() ? -1 : static_cast<int>(at - captions.begin());
}

void ShellListFixture::Select(const std::wstring& caption) {
    int index = IndexOf(caption);
    // A failing ASSERT here returns only from Select, so the calling test goes on and reports its
    // own failures after this one.
    ASSERT_GE(index, 0) << "not listed";
    list.SetSelected(index);
}
