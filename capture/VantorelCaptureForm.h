#pragma once
// The rectangle-selection form: a borderless window over every monitor (the virtual screen)
// showing them as they were when the form was made. The user drags a rubber band with the
// cross-hair; release puts that part of the frozen image on the clipboard, Esc ends without
// a capture.
// Window picking shows the same form, without input, as a full-screen cover.
#include <windows.h>

#include "ui/Form.h"
#include "ui/Image.h"

// The frozen image; shows the screen cursor while one is set, otherwise cursor 1.
class TSelectionImage : public ui::TImage {
public:
    explicit TSelectionImage(ui::TWinContainer* parent);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class TVantorelCapture : public ui::TForm {
public:
    // `prepared`: memory for the frozen screen taken beforehand (see ScreenSizedBitmap).
    explicit TVantorelCapture(ui::TForm* owner, ui::TBitmap prepared = {});

    TSelectionImage Image1;

    void FormDestroy();
    void FormKeyDown(WORD key);
    void Image1MouseDown(int button, unsigned shift, int x, int y);
    void Image1MouseMove(unsigned shift, int x, int y);
    void Image1MouseUp(int button, unsigned shift, int x, int y);

private:
    void GrabScreen(ui::TBitmap prepared);
    // Draws the band (FStartX, FStartY)-(x, y) with not-xor: a second draw restores the image.
    void DrawBand(int x, int y);
    void CopySelectionToClipboard(int x, int y);

    int FStartX = 0;
    int FStartY = 0;
    int FEndX = 0;
    int FEndY = 0;
    bool FSelecting = false;
};

// Left/Top the smaller, Right/Bottom the larger coordinate of two corners.
RECT NormalisedRect(int x1, int y1, int x2, int y2);
