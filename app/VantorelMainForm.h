#pragma once
// The main window: both pages, menus, status bar, and the state the subsystems share.
// Its handlers live beside their subsystems (settings/, clipboard/, recording/, ...).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/VirtualScreen.h"
#include "clipboard/BitmapReader.h"
#include "clipboard/ClipboardNotice.h"
#include "hotkeys/HotKeyDialog.h"
#include "hotkeys/HotKeys.h"
#include "recording/RecordNames.h"
#include "ui/Bitmap.h"
#include "ui/ComCtrls.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ListViews.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/Splitter.h"
#include "ui/StdCtrls.h"
#include "ui/Text.h"
#include "ui/Timer.h"
#include "viewer/Shlistview.h"
#include "viewer/Shtreeview.h"

class TVantorelCapture;
class TAboutBox;

class TVantorelForm : public ui::TForm {
public:
    TVantorelForm();
    ~TVantorelForm() override;

    // Start-up and shutdown sequences (app/FormLifecycle.cpp).
    void FormCreate();
    void FormDestroy();
    // Logging off or shutting down: the same shutdown as a close, before the system ends us.
    void EndSession();

    // Menus (items named as the commands they carry).
    ui::TMainMenu MainMenu1;
    ui::TPopupMenu TaskbarMenu;
    ui::TMenuItem *CMFile, *CMFileStart, *CMFileViewer, *CMFileStartWithWindows, *CMFileHotKeys, *CMFileExit;
    ui::TMenuItem *CMEdit, *CMEditClearImage;
    ui::TMenuItem *CMCapture, *CMCaptureActiveWindow, *CMCaptureSelectWindow, *CMCaptureRectangle;
    ui::TMenuItem* CMCaptureLastRectangle;
    ui::TMenuItem *CMCaptureDelayActiveWindow, *CMCaptureDelaySelectWindow, *CMCaptureDelayRectangle;
    ui::TMenuItem *CMOption, *CMOptionToolBar, *CMOptionWindowName, *CMOptionSelectFirst;
    ui::TMenuItem *CMWindow, *CMWindowHide;
    ui::TMenuItem *CMHelp, *CMHelpIndex, *CMHelpAbout;
    ui::TMenuItem *TaskMenuStart, *TaskMenuViewer, *TaskMenuWindowHide, *TaskMenuSep1, *TaskMenuWindowName;
    ui::TMenuItem *TaskMenuActiveWindow, *TaskMenuSelectWindow, *TaskMenuRectangle, *TaskMenuLastRectangle;
    ui::TMenuItem *TaskMenuDelayActiveWindow, *TaskMenuDelaySelectWindow, *TaskMenuDelayRectangle;
    ui::TMenuItem* TaskMenuExit;

    // Controls, parents before children.
    ui::TStatusBar StatusBar;
    ui::TPageControl PageControlVantorel;
    ui::TTabSheet TabSheetClipBoard;
    ui::TPanel Panel1;
    ui::TPanel Panel2;
    ui::TLabel Label1;
    ui::TEdit EditFolder;
    ui::TBitBtn BitBtnBrowse;
    ui::TBitBtn BitBtnRecording;
    ui::TCheckBox CheckBoxHideWindow;
    ui::TLabel Label2;
    ui::TEdit EditName;
    ui::TLabel Label3;
    ui::TCSpinEdit CSpinEditNo;
    ui::TLabel Label4;
    ui::TCSpinEdit CSpinEditStep;
    ui::TBitBtn BitBtnReset;
    ui::TLabel Label7;
    ui::TCSpinEdit CSpinEditDelay;
    ui::TLabel Label9;
    ui::TComboBox ComboBoxType;
    ui::TLabel Label8;
    ui::TComboBox ComboBoxBits;
    ui::TLabel Label5;
    ui::TComboBox ComboBoxClipboardText;
    ui::TLabel Label6;
    ui::TCSpinEdit CSpinEditMaxRows;
    ui::TCheckBox CheckTextClip;
    ui::TScrollBox ScrollBox1;
    ui::TImage ImageCurrent;

    ui::TTabSheet TabSheetViewer;
    ui::TPanel Panel3;
    viewer::TSHTreeView SHTreeView1;
    ui::TSplitter Splitter2;
    ui::TPanel Panel5;
    ui::TComboBox FilterComboBox;
    viewer::TSHListView SHListView1;
    ui::TPanel Panel6;
    ui::TPanel Panel7;
    ui::TPanel Panel8;
    ui::TBitBtn BitBtnPrint;
    ui::TBitBtn BitBtnToClip;
    ui::TEdit EditFileName;
    ui::TScrollBox ScrollBox3;
    ui::TImage ImageView;

    ui::TTimer Timer1;
    // The recording button's glyphs: index 0 start, index 1 stop (normal and disabled each).
    ui::TBitmap ImageListBitBtn[2][2];

    // State shared by the subsystems.
    std::unique_ptr<TVantorelCapture> FCaptureForm;  // the selection form while a capture is under way
    bool FRecording = false;
    bool FPickMode = false;
    int FSavedLeft = 0;
    int FSavedTop = 0;
    HWND FPickedWindow = nullptr;
    int FLastPickX = 0;
    int FLastPickY = 0;
    bool FPickDragging = false;
    std::wstring FIniFileName;
    std::wstring FHistoryFileName;                           // beside the settings file
    ui::TextEncoding FHistoryForm = ui::TextEncoding::Ansi;  // the form the history file was read in
    std::wstring FWindowName;
    std::wstring FClipboardText;
    // The PNG file the shown clipboard image came as; empty when it came as a bitmap.
    std::vector<uint8_t> FClipboardPng;
    // Takes the next clipboard "PNG"'s bytes. Its memory is kept from one file to the next:
    // the clipboard is held while the bytes are copied, and under Wine a copy into fresh
    // pages takes several times as long as one into pages already touched.
    std::vector<uint8_t> FClipboardPngCopy;
    bool FFolderChanged = true;
    bool FViewerActive = false;
    hotkeys::TChoice FHotKeyChoice;  // the keys the settings chose
    // What the keyboard layout in use types, asked whenever the hotkeys are registered.
    std::function<hotkeys::TTypedCharacter()> KeyboardLayout = hotkeys::LayoutInUse;
    hotkeys::TRegistrations FHotKeys;
    TAboutBox* FAboutBox = nullptr;
    ui::TForm* FPrintForm = nullptr;                  // the print form while it is open
    hotkeys::THotKeyDialog* FHotKeyDialog = nullptr;  // the hotkey dialog while it is open
    HWND FNextClipboardViewer = nullptr;
    clipboard::TNotice FLastNotice;  // the last clipboard change looked at, and what was taken from it
    bool FReadingClipboard = false;
    // Reads other programs' bitmaps where reading them here would keep them (under Wine).
    clipboard::TBitmapReaderProcess FBitmapReader;
    bool FChangedWhileReading = false;
    // Runs after a change's marks were found absent and before its content is read (tests
    // put a change of their own in that moment).
    std::function<void()> OnClipboardMarksChecked;
    // Runs when a clipboard "PNG" starts being decoded, the clipboard closed (tests look at the
    // clipboard in that moment).
    std::function<void()> OnClipboardPngDecoding;
    bool FHistoryUnreadable = false;  // the history file exists but could not be read at start
    // The most memory the pictures waiting for an open question may hold; later ones are not
    // recorded, and the status bar counts them.
    size_t FMaxWaitingBytes = size_t{256} << 20;

    // Commands (app/Commands.cpp).
    void WMHotKey(ui::TMessage& msg);
    // Opens the hotkey dialog; its keys take effect at once and go into the settings file.
    void CMFileHotKeysClick();
    // Takes the dialog's keys: saved, registered, reported. Gives the commands whose key
    // another program holds.
    std::vector<hotkeys::TCommand> ApplyHotKeys(const hotkeys::TKeys& keys);
    // Keys the menus use for commands that are no hotkeys.
    std::vector<hotkeys::TReservedKey> ReservedMenuKeys() const;
    // The main-menu item and the tray item of a hotkey's command (null where it has none).
    struct TCommandItems {
        ui::TMenuItem* main = nullptr;
        ui::TMenuItem* tray = nullptr;
    };
    TCommandItems MenuItemsOf(hotkeys::TCommand command) const;
    void WMTrayNotify(ui::TMessage& msg);
    // A copy started on the same settings asks this one to come to the front (app/SingleCopy.h).
    void WMShowRunningCopy(ui::TMessage& msg);
    // Shows the window, restored if it was minimised, and brings it (or its open dialog) to the front.
    void ShowInFront();
    void FormKeyUp(WORD& key, unsigned shift);
    void CMWindowHideClick();
    void CMFileExitClick();
    void CMFileViewerClick();
    void TabSheetViewerShow();
    void TabSheetViewerHide();

    // Viewer page (viewer/ViewerHandlers.cpp).
    void SHTreeView1Click();
    void SHTreeView1KeyUp(WORD& key, unsigned shift);
    void SHListView1Click();
    void SHListView1KeyUp(WORD& key, unsigned shift);
    void SHListView1DblClick();
    void FilterComboBoxChange();
    void SHListView1FilterChange();
    void BitBtnToClipClick();
    void Panel7Resize();
    // Opens the print dialog in the list's folder (printing/PrintHandlers.cpp).
    void BitBtnPrintClick();
    // Puts the name into EditFileName and shows the file: JPEG when the name ends in "JPG"
    // (any case), a bitmap file otherwise. A file that cannot be shown raises an error.
    void ShowImageFile(const std::wstring& name);

    // Options, status bar, help and about box (app/Options.cpp).
    void CMOptionToolBarClick();
    void CMOptionWindowNameClick();
    void CMOptionSelectFirstClick();
    // Adds or removes the Run entry; the check mark always shows the registry's entry.
    void CMFileStartWithWindowsClick();
    void WMInitMenuPopup(ui::TMessage& msg);
    void CMHelpIndexClick();
    void CMHelpAboutClick();
    void StatusBarResize();
    void StatusBarMouseMove();
    void Timer1Timer();

    // Settings (settings/Settings.cpp).
    void LoadSettings();
    void SaveSettings();
    // Puts the number of the next recorded file into the settings file at once.
    void SaveFileNumber(int number);
    void LoadTextHistory();
    void SaveTextHistory();

    // Clipboard monitor (clipboard/ClipboardHandlers.cpp).
    void WMDrawClipboard(ui::TMessage& msg);
    void WMChangeCBChain(ui::TMessage& msg);
    // Takes in what a clipboard change brought: text to the history, a bitmap or a PNG to
    // the image; true for a new image.
    bool TakeClipboardChange();
    // The picture of a "PNG" taken from the clipboard, over the page's colour; empty when it
    // does not decode.
    ui::TBitmap DecodeClipboardPng(const std::vector<uint8_t>& png);
    // The bitmap of the change last looked at, read with the clipboard opened anew (by the
    // helper when it reads it); false when the clipboard holds another change now or no bitmap.
    bool TakeBitmapOfThisChange(ui::TBitmap& picture);
    // The change last looked at still stands and offers a bitmap (the clipboard open).
    bool StillOffersTheBitmap() const;
    // This change's bitmap is read by the helper process (the clipboard open).
    bool HelperReadsTheBitmap() const;
    static bool ClipboardHasImage();
    void CMEditClearImageClick();
    void ImageCurrentDblClick();
    void ComboBoxClipboardTextClick();

    // Recording (recording/RecordingHandlers.cpp, recording/RecordFileNames.cpp).
    // The entries of the Type list, as the settings file stores them (SaveType).
    static constexpr int kSaveTypeBmp = 0, kSaveTypeJpeg = 1, kSaveTypePng = 2, kSaveTypeCount = 3;
    int FPrecisionListType = kSaveTypeBmp;  // the type whose entries the Precision list holds
    void CMFileStartClick();
    void ComboBoxTypeChange();
    void BitBtnResetClick();
    void EditFolderDblClick();
    // Opens the folder dialog; its folder becomes the recording folder (recording/FolderSelection.cpp).
    void BitBtnBrowseClick();
    // Records the shown image (if the clipboard still holds a bitmap) after any image
    // that is already waiting; onDemand shows an error that stops it.
    void RecordClipboardImage(bool onDemand = false);
    // Both names are empty when the folder could not be created. windowName is the title
    // the image was captured under.
    recording::TRecordNames BuildRecordFileNames(const std::wstring& windowName);

    // Image files (recording/ImageFileWriting.cpp). True when a file was written under
    // one of the names.
    bool SaveBitmapFile(const recording::TRecordNames& names, const ui::TBitmap& picture);
    bool SaveJpegFile(const recording::TRecordNames& names, const ui::TBitmap& picture);
    // A non-empty `original` is a PNG file that shows `picture`, written as it is when
    // KeepsPngAsItCame.
    bool SavePngFile(const recording::TRecordNames& names, const ui::TBitmap& picture,
                     const std::vector<uint8_t>& original = {});
    // True when the chosen type and precision write the PNG file `original` as it came.
    bool KeepsPngAsItCame(const std::vector<uint8_t>& original);
    void ShowLastSavedFile(const std::wstring& fileName, bool shortened = false);
    // The status bar's message line, also as its hint (a long line shows whole there).
    void ShowStatusLine(const std::wstring& line);

    // Screen capture (capture/).
    void CaptureWindow(HWND window);
    void CMCaptureActiveWindowClick();
    void CMCaptureRectangleClick();
    // The last rectangle taken on this monitor layout, again, from the live screen.
    void CMCaptureLastRectangleClick();
    // The last rectangle kept in the settings for these monitors, and keeping a new one.
    std::optional<RECT> LastRegion(const std::vector<capture::Monitor>& monitors) const;
    void RememberLastRegion(const std::vector<capture::Monitor>& monitors, const RECT& r);
    void CMCaptureSelectWindowClick();
    void CMCaptureDelayActiveWindowClick();
    void CMCaptureDelaySelectWindowClick();
    void CMCaptureDelayRectangleClick();
    void FormMouseDown(int button, unsigned shift, int x, int y);
    void FormMouseMove(unsigned shift, int x, int y);
    void FormMouseUp(int button, unsigned shift, int x, int y);
    // Esc while a window is being picked (FormKeyUp calls it); does nothing otherwise.
    void CancelWindowPick();
    bool IsOtherWindowAt(int x, int y) const;
    HWND FrameWindowAt(int x, int y, UINT flags);

private:
    // An image taken for recording, with the window title it arrived under. Images that
    // arrive while a recording question or message is open wait here, in arrival order.
    struct TRecordRequest {
        ui::TBitmap picture;
        std::wstring windowName;
        bool onDemand;
        std::vector<uint8_t> png;  // the PNG file the picture came as, if it did
    };
    void RecordWaitingImages();
    void RecordImage(const TRecordRequest& request);
    void StopRecordingAtEndOfNumbers(bool onDemand);
    std::deque<TRecordRequest> FRecordQueue;
    size_t FWaitingBytes = 0;
    int FSkippedWhileWaiting = 0;
    bool FRecordingImages = false;  // RecordWaitingImages is under way
    // The folder the user declined to create while recording what is waiting: not asked again.
    std::wstring FDeclinedFolder;

    void WireCaptureEvents();
    void ApplyWindowCaptureHideRule();
    void ShowOrHide(bool hide);
    int CaptureDelay() const;
    // The rectangle selection on the frozen screen: the chosen part copied to the clipboard,
    // or only chosen (to be taken from the live screen later). Returns the rectangle taken or
    // chosen, in screen pixels; nothing after Esc.
    enum class TSelectionUse { CopyFrozen, ChooseOnly };
    std::optional<RECT> RunRectangleSelection(TSelectionUse use);
    // The delayed rectangle capture with "範囲を先に選ぶ": select, wait, take the live screen.
    void SelectThenCaptureAfterDelay();
    // Waits ms, counting down in the status bar and the tray icon's tip.
    void CountDown(int ms);
    void SetTrayTip(const std::wstring& tip);
    void EndWindowPick();
    // Parking and the window's place on the monitors (capture/MainWindowPlace.cpp).
    void ParkOffScreen();
    void KeepOnAMonitor();
    void WireDisplayEvents();

    // The open print form or about box, otherwise the main window.
    HWND FrontWindow() const;
    void BuildMenus();
    void WireEvents();
    void WireViewerEvents();
    void SelectLastFile();
    void SetViewerMenuItemsVisible(bool visible);
    // The menu items the Viewer page hides while it is shown.
    std::vector<ui::TMenuItem*> viewerHiddenItems_;
    void MakeIcons();
    void MakeCursor();
    void ShowRecordingGlyph();
    void BuildGlyphs();
    void ArrangeToolRows();
    void AddTrayIcon();
    void RemoveTrayIcon();
    // Registers each hotkey on its own and says which could not be.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // The menus and the tray menu show the hotkeys' keys as their shortcuts.
    void ShowHotKeysInMenus();
    void ReportHotKeys(const std::vector<hotkeys::TCommand>& taken, const std::vector<hotkeys::TCommand>& heldBack);
    // A balloon from the tray icon.
    void ShowTrayBalloon(const std::wstring& text);
    ui::UniqueIcon icon_;
    ui::UniqueIcon smallIcon_;
};

// The tray icon's callback message and id.
constexpr UINT WM_TRAYNOTIFY = WM_APP + 100;
constexpr UINT kTrayIconId = 3;
