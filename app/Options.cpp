// The options of the capture menu, the status bar, help and the about box.
#include "about/AboutBox.h"
#include "app/StartWithWindows.h"
#include "app/VantorelMainForm.h"
#include "ui/Application.h"
#include "ui/DateTime.h"

void TVantorelForm::CMOptionToolBarClick() {
    CMOptionToolBar->SetChecked(!CMOptionToolBar->Checked());
    Panel1.SetVisible(CMOptionToolBar->Checked());
}

void TVantorelForm::CMOptionWindowNameClick() {
    CMOptionWindowName->SetChecked(!CMOptionWindowName->Checked());
    TaskMenuWindowName->SetChecked(CMOptionWindowName->Checked());
}

void TVantorelForm::CMOptionSelectFirstClick() { CMOptionSelectFirst->SetChecked(!CMOptionSelectFirst->Checked()); }

void TVantorelForm::CMFileStartWithWindowsClick() {
    std::wstring exeName = ui::Application().ExeName();
    bool registered = startup::IsRegistered(exeName);
    // Whatever happens, the mark then shows what the registry holds.
    struct ShowEntry {
        TVantorelForm& form;
        std::wstring exeName;
        ~ShowEntry() { form.CMFileStartWithWindows->SetChecked(startup::IsRegistered(exeName)); }
    } showEntry{*this, exeName};
    startup::SetRegistered(exeName, !registered);
}

// The entry may have changed since the menu was built (the installer, the system's own
// settings, another copy of the program).
void TVantorelForm::WMInitMenuPopup(ui::TMessage& msg) {
    CMFileStartWithWindows->SetCheckedIn(reinterpret_cast<HMENU>(msg.WParam),
                                         startup::IsRegistered(ui::Application().ExeName()));
}

void TVantorelForm::CMHelpIndexClick() { ui::Application().HelpCommand(HELP_FINDER, 0); }

void TVantorelForm::CMHelpAboutClick() {
    TAboutBox box(this);
    ui::ShowModalAs(box, FAboutBox);
}

void TVantorelForm::StatusBarResize() {
    StatusBar.SetPanelWidth(0, StatusBar.Width() > 150 ? StatusBar.Width() - 150 : 0);
}

void TVantorelForm::StatusBarMouseMove() {
    if (!StatusBar.PanelText(0).empty()) StatusBar.SetHint(StatusBar.PanelText(0));
}

void TVantorelForm::Timer1Timer() { StatusBar.SetPanelText(1, ui::Now(), true); }
