#pragma once
// Texts that the program's files and names must keep whole on any system code page, with
// the bytes code pages 932 (Japanese) and 1252 (Western) store them as, where they can.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct TextSample {
    const char* name;
    std::wstring text;
    std::optional<std::string> cp932, cp1252;  // nothing: the code page cannot hold it

    // The bytes in the running system's code page; nothing when it cannot hold the text.
    std::optional<std::string> Ansi() const { return ::GetACP() == 932 ? cp932 : cp1252; }
};

inline const std::vector<TextSample>& TextSamples() {
    static const std::vector<TextSample> samples = {
        {"ASCII", L"Image_ 2024 (a+b)", "Image_ 2024 (a+b)", "Image_ 2024 (a+b)"},
        // Half-width kana, a circled digit and 表, whose second byte is a backslash.
        {"Shift-JIS only", L"日本語のテキスト ① ｶﾀｶﾅ 表示",
         "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83"
         "e\x83L\x83X\x83g \x87@ \xB6\xC0\xB6\xC5 \x95\x5C\x8E\xA6",
         std::nullopt},
        {"accented Latin", L"naïve café Zoë Ærø", std::nullopt, "na\xEFve caf\xE9 Zo\xEB \xC6r\xF8"},
        {"emoji beyond the BMP", L"😀 👍🏽", std::nullopt, std::nullopt},
        {"simplified Chinese", L"简体字", std::nullopt, std::nullopt},
        {"Greek with tones", L"Ωμέγα ύψιλον", std::nullopt, std::nullopt},
        {"all of them", L"naïve café — 😀 简体字 Ωμέγα", std::nullopt, std::nullopt},
        {"empty", L"", "", ""},
        {"only spaces", L"   ", "   ", "   "},
    };
    return samples;
}

}  // namespace testsupport
