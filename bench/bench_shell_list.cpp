// Time for the shell file list to fill itself from a folder of images and other files, as a
// ratio to a bare enumeration of the same folder that asks one display name per object,
// measured in the same run; and how that time grows from 1,000 to 10,000 objects.
//   bench_shell_list [repetitions]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/Setup.h"
#include "bench/Timing.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "viewer/ItemIDs.h"
#include "viewer/Shlistview.h"

namespace {

// A folder of numbered images, half BMP and half JPG, and other files; removed at the end.
class BenchFolder {
public:
    // Every file is named Image_ plus a five-digit index. Indices below images are pictures: odd
    // ones get JPG and even ones BMP. The rest get txt. For example, with 900 images and 100
    // others, index 7 becomes Image_00007.JPG and index 900 becomes Image_00900.txt.
    BenchFolder(const std::wstring& path, int images, int others) : path_(path) {
        ::CreateDirectoryW(path.c_str(), nullptr);
        for (int i = 0; i < images + others; ++i) {
            wchar_t name[32];
            std::swprintf(name, 32, L"Image_%05d.%ls", i, i >= images ? L"txt" : i % 2 ? L"JPG" : L"BMP");
            // Each full path is kept so that the destructor can delete every file first;
            // RemoveDirectoryW only removes an empty directory.
            names_.push_back(path + L"\\" + name);
            ui::UniqueFile file(::CreateFileW(names_.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
            DWORD written = 0;
            ::WriteFile(file.get(), name, 2000, &written, nullptr);
        }
    }
    // Runs at the end of each size's loop pass in main, so each size's folder is gone before the
    // next size's folder is made.
    ~BenchFolder() {
        for (const auto& name : names_) ::DeleteFileW(name.c_str());
        ::RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    std::vector<std::wstring> names_;
};

// The reference: bind the folder, enumerate it and ask each object's name in its folder.
size_t BareEnumeration(const std::wstring& path) {
    // The path is parsed from the desktop into an absolute ID list and bound to an IShellFolder.
    // Both folders and non-folders are then enumerated.
    auto desktop = viewer::DesktopFolder();
    std::wstring parsed = path;
    LPITEMIDLIST raw = nullptr;
    desktop->ParseDisplayName(nullptr, nullptr, parsed.data(), nullptr, &raw, nullptr);
    viewer::UniqueItemIdList absolute(raw);
    ui::ComPtr<IShellFolder> folder;
    desktop->BindToObject(absolute.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder.put()));
    ui::ComPtr<IEnumIDList> objects;
    folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, objects.put());
    size_t characters = 0;
    // Next gives one ID per call and stops at anything other than S_OK. Each ID goes straight into
    // a UniqueItemIdList for its own pass.
    for (LPITEMIDLIST id = nullptr; objects->Next(1, &id, nullptr) == S_OK;) {
        viewer::UniqueItemIdList owned(id);
        // The name lengths are summed into the returned count, so each object's in-folder display
        // name is really fetched.
        characters += viewer::GetItemIDName(folder.get(), owned.get(), SHGDN_INFOLDER).size();
    }
    return characters;
}

// Median milliseconds for one folder and one filter: the bare enumeration and the list's
// ShowFolder.
struct Figures {
    double bare, list;
};

// The directory is set before timing starts. Each timed ShowFolder then only fills the list. Both
// medians use the same repetition count.
Figures Measure(viewer::TSHListView& list, const std::wstring& path, int repetitions) {
    list.SetDirectoryName(path);
    double bare = bench::MedianMilliseconds(repetitions, [&] { BareEnumeration(path); });
    double filled = bench::MedianMilliseconds(repetitions, [&] { list.ShowFolder(); });
    return {bare, filled};
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or zero argument gives 0 from atoi, and max raises it to 1.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::StartApplication();
    const std::wstring base = bench::ScratchFolder(L"vantorel-bench-list");
    ui::TForm form{ui::TForm::Params{}};
    form.SetClientSize(800, 600);
    viewer::TSHListView list(&form, ui::TAlign::Client);
    list.ShowFolders = false;
    list.Execute = false;

    // The totals are 900+100 = 1,000 and 10,000+1,000 = 11,000 objects.
    const struct { int images, others; } sizes[] = {{900, 100}, {10000, 1000}};
    const struct {
        const char* name;
        const wchar_t* filter;
    } filters[] = {{"\"*.BMP;*.JPG\"", L"*.BMP;*.JPG"}, {"none", L""}};
    std::printf("%8s %-15s %8s %10s %10s %7s\n", "objects", "filter", "listed", "bare ms", "list ms", "ratio");
    // Indexed by filter, as in filters: the list milliseconds for the first size and for the
    // second.
    double smallest[2] = {}, largest[2] = {};
    for (const auto& size : sizes) {
        // The folder name is base plus the image count, such as base900.
        BenchFolder folder(base + std::to_wstring(size.images), size.images, size.others);
        for (int f = 0; f < 2; ++f) {
            list.SetFilter(filters[f].filter);
            Figures figures = Measure(list, folder.Path(), repetitions);
            // The last column is list over bare, so 2.00 means the list took twice the bare
            // enumeration's time.
            std::printf("%8d %-15s %8d %10.1f %10.1f %7.2f\n", size.images + size.others, filters[f].name, list.Count(),
                        figures.bare, figures.list, figures.list / figures.bare);
            std::fflush(stdout);
            (size.images == sizes[0].images ? smallest : largest)[f] = figures.list;
        }
    }
    // With 1,000 and 11,000 objects, the n log n figure is 11000·ln 11000 / (1000·ln 1000) ≈ 11 ×
    // 9.306 / 6.908 ≈ 14.8x.
    const double n0 = sizes[0].images + sizes[0].others, n1 = sizes[1].images + sizes[1].others;
    std::printf("growth from %.0f to %.0f objects: %.1fx with the filter, %.1fx without; n log n gives %.1fx\n", n0, n1,
                largest[0] / smallest[0], largest[1] / smallest[1], n1 * std::log(n1) / (n0 * std::log(n0)));
    return 0;
}
