/*
 * Builds the main window and sets up its layout, icons, glyphs, list entries and event wiring.
 * Members are constructed in declaration order, so each parent control exists before its children.
 * Controls in the tool rows are created with a left edge of 0 and a fixed top; ArrangeToolRows
 * later sets their left edges from the label widths. A change of DPI redraws the icons, cursor and
 * glyphs and places the rows again. The handlers that the wiring points to belong to the
 * subsystems listed in the header.
 */
#include "app/VantorelMainForm.h"

#include <algorithm>

#include "app/SingleCopy.h"
#include "capture/VantorelCaptureForm.h"

#include "resources/Pictures.h"
#include "ui/Screen.h"

using ui::TAlign;
using ui::TBevel;

namespace {

ui::TForm::Params MainFormParams() {
    ui::TForm::Params params;
    // Other programs find running copies by this name (an installer closes them with
    // WM_CLOSE, see the README): it stays as it is.
    params.className = L"TVantorelForm";
    return params;
}

// Panel2 is 58 high, so the history row inside Panel1 uses kHistoryRow - 4 = 60 and sits 2 pixels
// below Panel2's bottom. Buttons start 2 above their row and are 24 high, so they stand out past a
// 21-high edit on both sides.
constexpr int kRow1 = 6, kRow2 = 32, kHistoryRow = 64;
constexpr int kEditHeight = 21, kButtonHeight = 24, kComboDrop = 200;
constexpr int kLabelTop = 4;  // labels sit a little lower than the field beside them
constexpr int kMargin = 8;    // from the panel's left edge to the first labels
constexpr int kLabelGap = 4;  // from the end of a label's text to its field
constexpr int kGap = 8;       // between one control, or label and field, and the next

// Places the controls of one row from left to right; only their left edges change.
class RowLayout {
public:
    // x_ is the left edge of the next control placed; it only grows.
    explicit RowLayout(int left) : x_(left) {}
    RowLayout& Then(ui::TControl& control) {
        Place(control, kGap);
        return *this;
    }
    // A label as wide as its text, then its field.
    RowLayout& Labelled(ui::TLabel& label, ui::TControl& field) {
        label.FitToText();
        Place(label, kLabelGap);
        return Then(field);
    }

private:
    // Top, width and height stay as they are. For example, at x_ = 52 an edit 330 wide is placed
    // at 52, and the next control starts at 52 + 330 + 8 = 390.
    void Place(ui::TControl& control, int gapAfter) {
        control.SetBounds(x_, control.Top(), control.Width(), control.Height());
        x_ += control.Width() + gapAfter;
    }
    int x_;
};

}  // namespace

TVantorelForm::TVantorelForm()
    : ui::TForm(MainFormParams()),
      StatusBar(this, {600, 50}),
      PageControlVantorel(this, TAlign::Client),
      TabSheetClipBoard(&PageControlVantorel, L"ClipBoard"),
      Panel1(&TabSheetClipBoard, TAlign::Top, 0, 0, 0, 89, {TBevel::Lowered, TBevel::None}),
      Panel2(&Panel1, TAlign::Top, 0, 0, 0, 58),
      Label1(&Panel2, L"Fo&lder", kMargin, kRow1 + kLabelTop, 0, 16),
      EditFolder(&Panel2, 0, kRow1, 330, kEditHeight),
      BitBtnBrowse(&Panel2, L"参照(&B)", 0, kRow1 - 2, 84, kButtonHeight),
      BitBtnRecording(&Panel2, L"記録開始(&S)", 0, kRow1 - 2, 108, kButtonHeight),
      CheckBoxHideWindow(&Panel2, L"隠す(&i)", 0, kRow1, 80, kEditHeight),
      Label2(&Panel2, L"&Name", kMargin, kRow2 + kLabelTop, 0, 16),
      EditName(&Panel2, 0, kRow2, 90, kEditHeight),
      Label3(&Panel2, L"No&.", 0, kRow2 + kLabelTop, 0, 16),
      CSpinEditNo(&Panel2, 0, kRow2, 58, kEditHeight, 0, 99999, 0),
      Label4(&Panel2, L"St&ep", 0, kRow2 + kLabelTop, 0, 16),
      CSpinEditStep(&Panel2, 0, kRow2, 50, kEditHeight, 0, 100, 1),
      BitBtnReset(&Panel2, L"ﾘｾｯﾄ(&R)", 0, kRow2 - 2, 80, kButtonHeight),
      Label7(&Panel2, L"&Delay", 0, kRow2 + kLabelTop, 0, 16),
      CSpinEditDelay(&Panel2, 0, kRow2, 62, kEditHeight, 500, 5000, 1000),
      Label9(&Panel2, L"T&ype", 0, kRow2 + kLabelTop, 0, 16),
      ComboBoxType(&Panel2, 0, kRow2, 62, kComboDrop),
      Label8(&Panel2, L"&Precision", 0, kRow2 + kLabelTop, 0, 16),
      ComboBoxBits(&Panel2, 0, kRow2, 84, kComboDrop),
      Label5(&Panel1, L"&Text", kMargin, kHistoryRow + kLabelTop - 4, 0, 16),
      ComboBoxClipboardText(&Panel1, 0, kHistoryRow - 4, 470, kComboDrop),
      Label6(&Panel1, L"Ma&xRows", 0, kHistoryRow + kLabelTop - 4, 0, 16),
      CSpinEditMaxRows(&Panel1, 0, kHistoryRow - 4, 60, kEditHeight, 5, 1000, 5),
      CheckTextClip(&Panel1, L"履歴を保存(&Z)", 0, kHistoryRow - 4, 112, kEditHeight),
      ScrollBox1(&TabSheetClipBoard, TAlign::Client),
      ImageCurrent(&ScrollBox1, TAlign::None, 0, 0, 0, 0, {.autoSize = true}),
      TabSheetViewer(&PageControlVantorel, L"Viewer"),
      Panel3(&TabSheetViewer, TAlign::Left, 0, 0, 193, 0),
      SHTreeView1(&Panel3, TAlign::Top, 97),
      Splitter2(&Panel3, TAlign::Top, &SHTreeView1),
      Panel5(&Panel3, TAlign::Bottom, 0, 0, 0, 29),
      FilterComboBox(&Panel5, 0, 4, 193, kComboDrop, ui::TComboBox::Kind::ListOnly),
      SHListView1(&Panel3, TAlign::Client),
      Panel6(&TabSheetViewer, TAlign::Client, 0, 0, 0, 0),
      Panel7(&Panel6, TAlign::Top, 0, 0, 0, 32),
      Panel8(&Panel7, TAlign::Left, 0, 0, 159, 0),
      BitBtnPrint(&Panel8, L"印刷(&P)...", 3, 4, 77, kButtonHeight),
      BitBtnToClip(&Panel8, L"&To Clip", 81, 4, 76, kButtonHeight),
      EditFileName(&Panel7, 159, 6, 300, kEditHeight, {.readOnly = true, .tabStop = false}),
      ScrollBox3(&Panel6, TAlign::Client),
      ImageView(&ScrollBox3, TAlign::None, 0, 0, 0, 0, {.autoSize = true}) {
    // MakeIcons needs the window's handle and DPI, so it runs only after the base form is
    // constructed.
    SetText(L"Vantorel");
    KeyPreview = true;
    MakeIcons();

    // The menu has to be built before it can be attached.
    BuildMenus();
    SetMenu(&MainMenu1);
    SetBounds(120, 80, 790, 571);
    KeepInWorkArea();
    BuildGlyphs();
    ArrangeToolRows();
    // At a new DPI the font size changes and so do label widths, so the rows are placed again
    // after the glyphs are redrawn.
    OnDpiChanged = [this] {
        MakeIcons();
        MakeCursor();
        BuildGlyphs();
        ArrangeToolRows();
    };

    CheckBoxHideWindow.SetState(1);
    CheckTextClip.SetState(1);
    // The order of these entries gives kSaveTypeBmp = 0, kSaveTypeJpeg = 1 and kSaveTypePng = 2,
    // which are the indices the settings store.
    for (const wchar_t* type : {L"BMP", L"JPEG", L"PNG"}) ComboBoxType.Add(type);
    // These are the BMP entries; they match FPrecisionListType's starting value kSaveTypeBmp.
    for (const wchar_t* bits : {L"ｸﾞﾚｰｽｹｰﾙ", L" 1Bit", L" 4Bit", L" 8Bit", L"15Bit", L"16Bit", L"24Bit", L"32Bit"}) {
        ComboBoxBits.Add(bits);
    }
    // Enter presses To Clip.
    BitBtnToClip.SetDefault(true);

    WireEvents();
    WireViewerEvents();
    // FormDestroy runs the shutdown sequence.
    OnDestroy = [this] { FormDestroy(); };
}

TVantorelForm::~TVantorelForm() { Release(); }

void TVantorelForm::WireEvents() {
    ComboBoxType.OnChange = [this] { ComboBoxTypeChange(); };
    BitBtnReset.OnClick = [this] { BitBtnResetClick(); };
    BitBtnRecording.OnClick = [this] { CMFileStartClick(); };
    EditFolder.OnDblClick = [this] { EditFolderDblClick(); };
    BitBtnBrowse.OnClick = [this] { BitBtnBrowseClick(); };
    // Double-clicks on ScrollBox1 go to the same handler as the image, so the empty area around a
    // small image responds too.
    ComboBoxClipboardText.OnClick = [this] { ComboBoxClipboardTextClick(); };
    ImageCurrent.OnDblClick = [this] { ImageCurrentDblClick(); };
    ScrollBox1.OnDblClick = [this] { ImageCurrentDblClick(); };
    TabSheetViewer.OnShow = [this] { TabSheetViewerShow(); };
    TabSheetViewer.OnHide = [this] { TabSheetViewerHide(); };
    StatusBar.OnResize = [this] { StatusBarResize(); };
    // The position and shift state are not used.
    StatusBar.OnMouseMove = [this](unsigned, int, int) { StatusBarMouseMove(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnKeyUpPreview = [this](WORD& key, unsigned shift) { FormKeyUp(key, shift); };

    // Messages are looked up by id, so each entry replaces any earlier one for the same message.
    MessageMap[WM_DRAWCLIPBOARD] = [this](ui::TMessage& m) { WMDrawClipboard(m); };
    MessageMap[WM_CHANGECBCHAIN] = [this](ui::TMessage& m) { WMChangeCBChain(m); };
    MessageMap[WM_HOTKEY] = [this](ui::TMessage& m) { WMHotKey(m); };
    // The id of this message is only known at run time, from ShowRunningCopyMessage.
    MessageMap[startup::ShowRunningCopyMessage()] = [this](ui::TMessage& m) { WMShowRunningCopy(m); };
    MessageMap[WM_INITMENUPOPUP] = [this](ui::TMessage& m) { WMInitMenuPopup(m); };
    MessageMap[WM_TRAYNOTIFY] = [this](ui::TMessage& m) { WMTrayNotify(m); };
    // Always agrees to let the session end.
    MessageMap[WM_QUERYENDSESSION] = [](ui::TMessage& m) { m.Result = TRUE; };
    // A nonzero wParam means the session really ends, so shutdown runs. Zero means it was
    // cancelled, and nothing is done.
    MessageMap[WM_ENDSESSION] = [this](ui::TMessage& m) {
        if (m.WParam) EndSession();
    };
    WireCaptureEvents();
}

// Labels are as wide as their texts in the form's font; the first fields of the three rows
// share one column. The No. field has room for five digits.
void TVantorelForm::ArrangeToolRows() {
    // The column is the margin plus the widest of the three first labels plus the label gap. For
    // example, widths 40, 36 and 30 give 8 + 40 + 4 = 52.
    for (ui::TLabel* label : {&Label1, &Label2, &Label5}) label->FitToText();
    int column = kMargin + std::max({Label1.Width(), Label2.Width(), Label5.Width()}) + kLabelGap;
    // Five digits matches the No. field's upper limit of 99999.
    CSpinEditNo.FitDigits(5);
    RowLayout(column).Then(EditFolder).Then(BitBtnBrowse).Then(BitBtnRecording).Then(CheckBoxHideWindow);
    // Labels inside a row take the width of their text, so later fields move when the font or DPI
    // changes.
    RowLayout(column)
        .Then(EditName)
        .Labelled(Label3, CSpinEditNo)
        .Labelled(Label4, CSpinEditStep)
        .Then(BitBtnReset)
        .Labelled(Label7, CSpinEditDelay)
        .Labelled(Label9, ComboBoxType)
        .Labelled(Label8, ComboBoxBits);
    RowLayout(column).Then(ComboBoxClipboardText).Labelled(Label6, CSpinEditMaxRows).Then(CheckTextClip);
}

// The window's icons at the sizes the system uses at the window's scale.
void TVantorelForm::MakeIcons() {
    // Sizes come from the system metrics at the window's DPI. The holders stay in members, so the
    // handles remain valid while the window uses them, and a new pair replaces the old one after
    // WM_SETICON.
    icon_ = vantorel::CreateMainIcon(ui::SystemMetricForDpi(SM_CXICON, Dpi()));
    smallIcon_ = vantorel::CreateMainIcon(ui::SystemMetricForDpi(SM_CXSMICON, Dpi()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

// The selection cursor at the system's cursor size for the window's scale.
void TVantorelForm::MakeCursor() {
    // Slot 1 of the screen's cursors holds the crosshair.
    ui::Screen().SetCursor(1, vantorel::CreateCrossHairCursor(ui::SystemMetricForDpi(SM_CXCURSOR, Dpi())));
}

void TVantorelForm::ShowRecordingGlyph() {
    // A running recording shows the stop glyph (index 1), and a stopped one shows the start glyph
    // (index 0).
    const int shown = FRecording ? 1 : 0;
    BitBtnRecording.SetGlyph(ImageListBitBtn[shown][0], ImageListBitBtn[shown][1]);
}

// Glyphs are 16 units square, drawn afresh at the window's scale.
void TVantorelForm::BuildGlyphs() {
    using vantorel::Glyph;
    const int size = ToPixels(16);
    // Index 0 of the second dimension holds the normal glyph and index 1 the disabled one.
    for (int disabled = 0; disabled < 2; ++disabled) {
        ImageListBitBtn[0][disabled] = vantorel::DrawGlyph(Glyph::RecordStart, disabled, size);
        ImageListBitBtn[1][disabled] = vantorel::DrawGlyph(Glyph::RecordStop, disabled, size);
    }
    // Applies the newly drawn pair to the recording button for its current state.
    ShowRecordingGlyph();
    // Each remaining button gets a fresh normal glyph and a fresh disabled glyph of the same kind.
    auto glyph = [size](ui::TBitBtn& button, Glyph kind) {
        button.SetGlyph(vantorel::DrawGlyph(kind, false, size), vantorel::DrawGlyph(kind, true, size));
    };
    glyph(BitBtnBrowse, Glyph::Browse);
    glyph(BitBtnReset, Glyph::Reset);
    glyph(BitBtnPrint, Glyph::Print);
    glyph(BitBtnToClip, Glyph::ToClip);
}
