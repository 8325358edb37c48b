/*
 * Tests two clipboard rules. SameChange treats two notices as one change only when their sequence
 * numbers match and are not zero. MayRepeatLastImport allows a repeat import only when both
 * notices come from the bridge, the last import took content, and little time has passed (250
 * ticks pass, 900 do not).
 */
#include <gtest/gtest.h>

#include "clipboard/ClipboardNotice.h"

using clipboard::TNotice;
using Content = TNotice::Content;

TEST(ClipboardNotice, OnlyAnUnchangedSequenceNumberIsTheSameChange) {
    TNotice last{41, nullptr, 1000};
    // The ticks differ, yet the same number means the same change.
    EXPECT_TRUE(clipboard::SameChange(last, {41, nullptr, 5000}));
    EXPECT_FALSE(clipboard::SameChange(last, {42, nullptr, 1000}));
    // Zero: the system gave no number, so every notice is a change.
    EXPECT_FALSE(clipboard::SameChange({0, nullptr, 1000}, {0, nullptr, 1000}));
}

TEST(ClipboardNotice, OnlyTheBridgesImmediateSecondImportMayRepeatTheLastOne) {
    // The handles are arbitrary values that are only compared, never used as windows.
    HWND bridge = reinterpret_cast<HWND>(0x20030), other = reinterpret_cast<HWND>(0x40050);
    const TNotice last{10, bridge, 1000, true, Content::Bitmap};
    struct Case {
        const char* name;
        TNotice now;
        bool mayRepeat;
    } cases[] = {
        {"at once", {13, bridge, 1001, true}, true},
        {"a moment later", {13, bridge, 1250, true}, true},
        {"a second copy by a person", {13, bridge, 1900, true}, false},
        {"another owner", {13, other, 1001, false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(clipboard::MayRepeatLastImport(last, c.now), c.mayRepeat) << c.name;

    TNotice windowsProgram{10, other, 1000, false, Content::Text};
    EXPECT_FALSE(clipboard::MayRepeatLastImport(windowsProgram, {13, other, 1001, false}));
    TNotice tookNothing{10, bridge, 1000, true, Content::Nothing};
    EXPECT_FALSE(clipboard::MayRepeatLastImport(tookNothing, {13, bridge, 1001, true}));
    // The tick counter wraps after 49 days; the interval still counts.
    TNotice beforeWrap{10, bridge, 0xFFFFFFF0, true, Content::Text};
    // Unsigned subtraction makes 0x10 − 0xFFFFFFF0 equal 32 ticks, a short interval.
    EXPECT_TRUE(clipboard::MayRepeatLastImport(beforeWrap, {13, bridge, 0x10, true}));
}
