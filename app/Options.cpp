// The options of the capture menu, the status bar, help and the about box.
#include "about/AboutBox.h"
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

void TVantorelForm::CMHelpIndexClick() { ui::Application().HelpCommand(HELP_FINDER, 0); }

void TVantorelForm::CMHelpAboutClick() {
    TAboutBox box(this);
    FAboutBox = &box;
    struct Forget {
        TAboutBox*& field;
        ~Forget() { field = nullptr; }
    } forget{FAboutBox};
    box.ShowModal();
}

void TVantorelForm::StatusBarResize() {
    StatusBar.SetPanelWidth(0, StatusBar.Width() > 150 ? StatusBar.Width() - 150 : 0);
}

void TVantorelForm::StatusBarMouseMove() {
    if (!StatusBar.PanelText(0).empty()) StatusBar.SetHint(StatusBar.PanelText(0));
}

void TVantorelForm::Timer1Timer() { StatusBar.SetPanelText(1, ui::Now(), true); }
