/*
 * Sets up the application once, sends its message boxes to the recorder, then runs every test.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ui::Application().SetTitle(L"Vantorel");
    ui::Application().Initialize();
    testsupport::InstallMessageBoxRecorder();
    return RUN_ALL_TESTS();
}
