#include <thread>

#include "component/CaptureFixture.h"

using namespace capturetest;

using DelayedCapture = CaptureFixture;

// Another program comes to the front shortly before the delayed capture is due: the
// capture must take that one, so the foreground window is taken after delay + 1000 ms.
TEST_F(DelayedCapture, TheForegroundWindowIsTakenAfterTheDelayAndTheWait) {
    struct Case {
        std::wstring typed;
        int delayMs;  // as the command must wait it
    };
    const Case cases[] = {{L"800", 800}, {L"-100", 500}};
    PatternWindows windows({{{100, 700, 400, 900}, 3, L"First"}, {{500, 700, 800, 900}, 5, L"Late"}});
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay field " << c.delayMs);
        ASSERT_TRUE(BringToFront(windows[0]));
        f.CSpinEditDelay.SetText(c.typed);
        HWND late = windows[1];
        std::thread switcher([late, due = c.delayMs + 1000] {
            ::Sleep(due - 250);
            AskToComeToFront(late);
        });
        DWORD start = ::GetTickCount();
        f.CMCaptureDelayActiveWindowClick();
        DWORD elapsed = ::GetTickCount() - start;
        switcher.join();
        EXPECT_EQ(f.FWindowName, L"Late");
        EXPECT_GE(elapsed + 20, static_cast<DWORD>(c.delayMs + 1000));  // tick resolution
        EXPECT_LT(elapsed, static_cast<DWORD>(c.delayMs + 1000 + 700));
    }
}
