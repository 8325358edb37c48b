/*
 * Builds the texts the image writers show when a save fails, and the status line after a save.
 * TextsOf picks a one-name and a two-name template for each SaveStage, Fill puts the file names
 * into the chosen template, and SaveFailureMessage adds the reason and kept-file paragraphs after
 * it. LastSavedLine is separate and joins the file name with the formatted save time.
 */
#include "recording/SaveReport.h"

#include "ui/DateTime.h"

#include <cwchar>

namespace recording {

namespace {

struct FailureTexts {
    const wchar_t* oneName;   // {1} stands for the first file
    const wchar_t* twoNames;  // {1} and {2} for the first and second file
};

// The wording differs from stage to stage on purpose (line breaks, 試し/試み).
FailureTexts TextsOf(SaveStage stage) {
    switch (stage) {
        case SaveStage::BmpColourDepth:
            return {L"次のファイル名で保存を試しましたが失敗しました。\nFileName 1 = {1}\n",
                    L"次のファイル名で保存を試しましたが失敗しました。\nFileName 1 = {1}\n\nFileName 2 = {2}\n"};
        case SaveStage::GrayCompress:
            return {L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName = {1}\n",
                    L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName 1 = {1}\n\nFileName 2 = {2}\n"};
        case SaveStage::GrayWrite:
            return {L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName = {1}\n",
                    L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = {1}\n\nFileName 2 = {2}\n"};
        case SaveStage::Jpeg:
        case SaveStage::Png:
            return {L"次のファイル名で保存を試しましたが失敗しました。\n\nFileName = {1}\n",
                    L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = {1}\n\nFileName 2 = {2}\n"};
    }
    // Reached only for a value outside the enum; the empty templates leave a message made of the
    // details alone.
    return {L"", L""};
}

// Fills {1} and {2} in one pass over the template, so names are never scanned themselves.
std::wstring Fill(const wchar_t* pattern, const std::wstring& first, const std::wstring& second) {
    std::wstring text;
    for (const wchar_t* c = pattern; *c; ++c) {
        // Only an exact "{1}" or "{2}" is replaced; when c[1] is the terminating NUL, the && stops
        // before c[2] is read, so a lone '{' at the end is copied as it is.
        if (c[0] == L'{' && (c[1] == L'1' || c[1] == L'2') && c[2] == L'}') {
            text += c[1] == L'1' ? first : second;
            // Skips the digit and the brace; the loop's ++c then moves past '}'. For example, "=
            // {1}\n" with "a.bmp" gives "= a.bmp\n".
            c += 2;
        } else {
            text.push_back(*c);
        }
    }
    return text;
}

}  // namespace

std::wstring SaveFailureMessage(SaveStage stage, const std::wstring& firstFile, const std::wstring& secondFile,
                                const SaveFailureDetails& details) {
    FailureTexts texts = TextsOf(stage);
    // The template is chosen by the second name alone, so an empty first name still gets the
    // one-name text.
    std::wstring text = Fill(secondFile.empty() ? texts.oneName : texts.twoNames, firstFile, secondFile);
    // The reason comes before the kept file, and each adds its paragraph only when it is
    // non-empty.
    if (!details.reason.empty()) text += L"\n理由 : " + details.reason + L"\n";
    if (!details.kept.empty()) text += L"\n画像は次のファイルに保存されています。\n" + details.kept + L"\n";
    return text;
}

std::wstring LastSavedLine(const std::wstring& file, const SYSTEMTIME& time, bool shortened) {
    // The time follows the name in angle brackets, with no space before '<'.
    std::wstring line = L"最新保存ﾌｧｲﾙ : " + file + L"<保存時刻 : " + ui::FormatDateTime(time) + L">";
    if (shortened) line += L" (名前が長すぎるため短くしました)";
    return line;
}

}  // namespace recording
