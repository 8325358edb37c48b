#pragma once
// The licence notices of the libraries built into the program, as the build put them into its
// resources, in a box of their own opened from the about box.
#include <string>

#include "ui/Form.h"
#include "ui/StdCtrls.h"

// The notices text; empty when the program carries none.
std::wstring ThirdPartyNotices();

class TNoticesBox : public ui::TForm {
public:
    explicit TNoticesBox(ui::TForm* owner);

    ui::TEdit NoticesText;
    ui::TBitBtn OKButton;
};
