#pragma once
// The about box: program name, version, rights, author and support address, and the
// licences of the libraries built in.
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

class TNoticesBox;

class TAboutBox : public ui::TForm {
public:
    explicit TAboutBox(ui::TForm* owner);

    ui::TPanel Panel1;
    ui::TImage ProgramIcon;
    ui::TLabel ProductName;
    ui::TLabel Version;
    ui::TLabel CopyrightHeading;
    ui::TLabel Label1;
    ui::TLabel Comments;
    ui::TLabel Label2;
    ui::TBitBtn OKButton;
    ui::TBitBtn NoticesButton;
    // The notices box while it is open.
    TNoticesBox* FNoticesBox = nullptr;

    void ShowNotices();

private:
    void ShowIcon();
};
