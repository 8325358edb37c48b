// The history file: what is read is written back, and reading that gives the same entries
// again. The form may change once (a file kept in UTF-8 without a mark that would read
// otherwise gets one; a marked file goes back to ANSI when that holds it), then stays: the
// next write gives the same bytes. A lone surrogate (half of a
// UTF-16 pair, which a UTF-16 file can hold) is no character: it comes back as U+FFFD, as
// the system's own conversion to UTF-8 writes it.
#include "FuzzSupport.h"
#include "settings/HistoryFile.h"

namespace {

bool IsHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::wstring WholeCharacters(std::wstring text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]))
            ++i;
        else if (IsHigh(text[i]) || IsLow(text[i]))
            text[i] = 0xFFFD;
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::TextEncoding form;
    std::vector<std::wstring> entries = history::SplitLines(fuzz::AsText(data, size), &form);
    for (std::wstring& entry : entries) {
        fuzz::Expect(entry.find_first_of(std::wstring(L"\r\n\0", 3)) == std::wstring::npos,
                     "entries hold no line break and no NUL");
        entry = WholeCharacters(entry);
    }
    std::string written = history::JoinLines(entries, form);
    for (int save = 0; save < 2; ++save) {
        fuzz::Expect(history::SplitLines(written, &form) == entries, "the entries written read back the same");
        written = history::JoinLines(entries, form);
    }
    ui::TextEncoding settled;
    history::SplitLines(written, &settled);
    fuzz::Expect(history::JoinLines(entries, settled) == written, "a file saved twice stays as it is");
    return 0;
}
