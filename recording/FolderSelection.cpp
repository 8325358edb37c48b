// The recording folder, chosen in the folder dialog.
#include "app/VantorelMainForm.h"
#include "recording/DirSelectDlg.h"

void TVantorelForm::BitBtnBrowseClick() {
    TDirSelectDlg dialog(this);
    if (dialog.ShowModal() != ui::mrOk) return;
    EditFolder.SetText(ChosenFolderPath(dialog.EditFileName.Text()));
}
