// The print button of the Viewer page.
#include "app/VantorelMainForm.h"
#include "printing/VantorelPrintImgForm.h"
#include "ui/Application.h"
#include "ui/Printer.h"

void TVantorelForm::BitBtnPrintClick() {
    // With no default printer the dialog is never opened.
    if (ui::TPrinter::DefaultPrinterName().empty()) {
        ui::Application().MessageBox(
            L"プリンタがインストールされていません。\nプリンタを設定してから印刷してください。",
            ui::Application().Title(), MB_OK | MB_ICONSTOP);
        return;
    }
    TPrintImgForm dialog(this);
    // The dialog opens on the list view's folder, or on the current one when that folder no longer
    // exists.
    dialog.SetStartDirectory(SHListView1.GetDirectoryName());
    ui::ShowModalAs(dialog, FPrintForm);
}
