// The settings file: every key read back after the file is written gives what it gave
// before; a value written in is read back as it was.
#include "FuzzSupport.h"
#include "ui/IniText.h"

namespace {

// The section, key and value to write: the first three lines of the file's text, when it
// has them.
struct Change {
    std::wstring section, key, value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    ui::TIniText settings(bytes);
    const std::vector<std::wstring> lines = ui::SplitLines(ui::DecodeFileText(bytes));
    const std::wstring none = L"\x1Fnone";
    std::vector<std::pair<std::wstring, std::wstring>> names;  // every section and key, as lines name them
    std::wstring section;
    for (const std::wstring& line : lines) {
        if (!line.empty() && line.front() == L'[') section = line.substr(1, line.find(L']') - 1);
        else if (size_t equals = line.find(L'='); equals != std::wstring::npos)
            names.emplace_back(section, line.substr(0, equals));
    }
    std::vector<std::wstring> values;
    for (const auto& [s, k] : names) values.push_back(settings.ReadString(s, k, none));

    ui::TIniText again(settings.Bytes());
    for (size_t i = 0; i < names.size(); ++i)
        fuzz::Expect(again.ReadString(names[i].first, names[i].second, none) == values[i],
                     "every value reads the same after the file is written");
    if (lines.size() >= 3) {
        const Change change{lines[0], lines[1], lines[2]};
        // Names that the file's own syntax cannot hold are not the program's to write.
        auto plain = [](const std::wstring& name) {
            return !name.empty() && name.find_first_of(L"[]=;\"\r\n") == std::wstring::npos && name.front() > L' ' &&
                   name.back() > L' ';
        };
        if (plain(change.section) && plain(change.key) && change.value.find_first_of(L"\r\n") == std::wstring::npos) {
            again.WriteString(change.section, change.key, change.value);
            ui::TIniText written(again.Bytes());
            fuzz::Expect(written.ReadString(change.section, change.key, none) == change.value,
                         "a value written reads back as it was");
        }
    }
    return 0;
}
