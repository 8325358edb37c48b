#pragma once
// The rectangle-selection form: a borderless window over every monitor (the virtual screen)
// showing them as they were when the form was made. The user drags a rubber band with the
// cross-hair, or clicks to take the window or control under the cursor (with Ctrl the whole
// window), whose outline follows the mouse; the arrow keys move the cursor by a pixel,
// Enter or Space marks a corner and L brings back the last rectangle taken. The release puts
// that part of the frozen image on the clipboard; Esc ends without a capture.
// Window picking shows the same form, without input, as a full-screen cover.
#include <windows.h>

#include <optional>
#include <vector>

#include "capture/Loupe.h"
#include "capture/WindowLayout.h"
#include "ui/Form.h"
#include "ui/Image.h"

// The frozen image with an outline over it (the rubber band, or what a click would take) and
// the loupe. Both are drawn over the picture, never into it, so the picture stays the frozen
// screen. Shows the screen cursor while one is set, otherwise cursor 1.
class TSelectionImage : public ui::TImage {
public:
    explicit TSelectionImage(ui::TWinContainer* parent);

    // The outline marks the outermost pixels of r (image pixels); none for an empty r.
    void SetOutline(const RECT& r);
    const RECT& Outline() const { return outline_; }

    // Shows the loupe for `view`, placed on the monitor of `monitor` (image pixels).
    void ShowLoupe(const capture::TLoupe::TView& view, const RECT& monitor);
    const capture::TLoupe& Loupe() const { return loupe_; }
    // Where the loupe is (image pixels); empty while it is not shown.
    const RECT& LoupePlace() const { return loupePlace_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void InvalidateOutline();
    void Paint();
    RECT outline_{};
    capture::TLoupe loupe_;
    RECT loupePlace_{};
    capture::TLoupe::TView loupeView_{};
};

class TVantorelCapture : public ui::TForm {
public:
    // `prepared`: memory for the frozen screen taken beforehand (see ScreenSizedBitmap).
    explicit TVantorelCapture(ui::TForm* owner, ui::TBitmap prepared = {});

    TSelectionImage Image1;

    void FormDestroy();
    void FormKeyDown(WORD key);
    void FormKeyUp(WORD key);
    void Image1MouseDown(int button, unsigned shift, int x, int y);
    void Image1MouseMove(unsigned shift, int x, int y);
    void Image1MouseUp(int button, unsigned shift, int x, int y);

    // What a click at image point (x, y) takes, in image pixels.
    RECT ClickTarget(int x, int y, bool wholeWindow) const;
    // The rectangle L brings back, in screen pixels.
    void SetLastRegion(std::optional<RECT> region) { FLastRegion = region; }
    // The selection only chooses the rectangle; nothing goes to the clipboard.
    void SetChooseOnly(bool chooseOnly) { FChooseOnly = chooseOnly; }
    // What was put on the clipboard (or chosen), in screen pixels; nothing after Esc or an
    // empty selection.
    const std::optional<RECT>& Taken() const { return FTaken; }
    // Outlines what a click at the cursor would take and shows the loupe there (the window
    // pick's cover shows neither).
    void FollowCursor();

private:
    void GrabScreen(ui::TBitmap prepared);
    void StartSelection(int x, int y, bool byKeyboard);
    void RecallLastRegion();
    void EndSelection(int x, int y, bool wholeWindow);
    // A press and release within the system's drag distance is a click; keys mark exact corners.
    bool Dragged(int x, int y) const;
    void ShowClickTarget(int x, int y, bool wholeWindow);
    void ShowLoupe(int x, int y);
    void MoveCursor(POINT screen);
    POINT CursorInImage() const;
    void CopySelectionToClipboard(const RECT& r);

    int FStartX = 0;
    int FStartY = 0;
    int FEndX = 0;
    int FEndY = 0;
    bool FSelecting = false;
    bool FByKeyboard = false;
    bool FDragged = false;
    // The frozen screen's place on the desktop: image point (0, 0) is its top-left.
    RECT FArea{};
    std::vector<capture::Monitor> FMonitors;
    capture::TWindowLayout FLayout;
    std::optional<RECT> FLastRegion;
    // Where a key moved the cursor, until the system reports that move.
    std::optional<POINT> FMoveEcho;
    std::optional<RECT> FTaken;
    bool FChooseOnly = false;
};

// Left/Top the smaller, Right/Bottom the larger coordinate of two corners.
RECT NormalisedRect(int x1, int y1, int x2, int y2);
