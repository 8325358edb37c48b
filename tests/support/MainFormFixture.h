#pragma once
// Runs a main window against a temporary folder that stands in for the executable's.
#include <gtest/gtest.h>

#include <memory>

#include "app/VantorelMainForm.h"
#include "support/TestSupport.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"

class MainFormFixture : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ShownMessages().clear();
        testsupport::AnswerMessageBoxesWith(IDOK);
        testsupport::WhileMessageBoxIsOpen(nullptr);
        ui::Application().SetExeName(dir / L"Vantorel.exe");
        // Joining the viewer chain reads the clipboard: start each test from an empty one.
        ui::Clipboard().Clear();
    }
    void TearDown() override {
        form.reset();
        ui::Application().SetExeName(L"");
    }
    TVantorelForm& Start() {
        form = std::make_unique<TVantorelForm>();
        form->FormCreate();
        return *form;
    }
    // Shutdown as at exit: hide, write the settings and history, give back system resources.
    void Close() {
        form->Release();
        form.reset();
    }
    std::wstring IniPath() const { return dir / L"Vantorel.INI"; }
    std::wstring HisPath() const { return dir / L"Vantorel.HIS"; }

    testsupport::TempFolder dir;
    std::unique_ptr<TVantorelForm> form;
};
