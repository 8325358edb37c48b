/*
 * Prints through a device context for the default printer, created with the settings its driver
 * reports. BeginDoc, NewPage and EndDoc must come in that order. printing_ marks an open document,
 * and Check aborts it before throwing, so neither a failed step nor the destructor leaves a
 * document in the spooler.
 */
#include "ui/Printer.h"

#include <winspool.h>

#include <vector>

#include "ui/Exception.h"

namespace ui {

namespace {

void ClosePrinterHandle(HANDLE printer) { ::ClosePrinter(printer); }
using UniquePrinter = UniqueHandle<HandleTraits<HANDLE, ClosePrinterHandle>>;

// The printer's own settings (paper, resolution) as its driver keeps them; empty when the
// driver gives none, and the device context then takes the driver's defaults.
std::vector<BYTE> PrinterSettings(const std::wstring& name) {
    HANDLE opened = nullptr;
    if (!::OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &opened, nullptr)) return {};
    UniquePrinter printer(opened);
    wchar_t* device = const_cast<wchar_t*>(name.c_str());
    // A first call with no buffer returns the size the driver needs, which can exceed DEVMODEW
    // because of the driver's own data.
    LONG size = ::DocumentPropertiesW(nullptr, printer.get(), device, nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
    std::vector<BYTE> settings(size);
    auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
    if (::DocumentPropertiesW(nullptr, printer.get(), device, mode, nullptr, DM_OUT_BUFFER) != IDOK) return {};
    return settings;
}

}  // namespace

std::wstring TPrinter::DefaultPrinterName() {
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    // The first call gives the size including the terminating null, which the resize below drops:
    // a name of 5 characters reports 6.
    if (size == 0) return L"";
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return L"";
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

TPrinter::TPrinter() : name_(DefaultPrinterName()) {
    if (name_.empty()) throw Exception(L"プリンタがインストールされていません");
    std::vector<BYTE> settings = PrinterSettings(name_);
    auto* mode = settings.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(settings.data());
    dc_.reset(::CreateDCW(nullptr, name_.c_str(), nullptr, mode));
    if (!dc_) throw Exception(L"プリンタ " + name_ + L" を使えません");
}

TPrinter::~TPrinter() {
    if (printing_) Abort();
}

void TPrinter::Check(bool ok, const wchar_t* what) {
    if (ok) return;
    if (printing_) Abort();
    throw Exception(L"プリンタ " + name_ + L" で" + what + L"できませんでした");
}

void TPrinter::BeginDoc() {
    DOCINFOW info{sizeof(info)};
    info.lpszDocName = Title.c_str();
    Check(::StartDocW(dc_.get(), &info) > 0, L"印刷を開始");
    // This is set only after StartDoc succeeds, so a failing StartPage aborts the document.
    printing_ = true;
    Check(::StartPage(dc_.get()) > 0, L"ページを開始");
}

void TPrinter::NewPage() {
    Check(::EndPage(dc_.get()) > 0, L"ページを終了");
    Check(::StartPage(dc_.get()) > 0, L"ページを開始");
}

void TPrinter::EndDoc() {
    Check(::EndPage(dc_.get()) > 0, L"ページを終了");
    Check(::EndDoc(dc_.get()) > 0, L"印刷を終了");
    printing_ = false;
}

void TPrinter::Abort() {
    ::AbortDoc(dc_.get());
    printing_ = false;
}

void TPrinter::Draw(int x, int y, int width, int height, const TBitmap& picture) {
    // StretchDIBits returns the number of scan lines drawn; both 0 and GDI_ERROR count as failure.
    BITMAPINFO info = TopDownInfo32(picture.Width(), picture.Height());
    int drawn = ::StretchDIBits(dc_.get(), x, y, width, height, 0, 0, picture.Width(), picture.Height(),
                                picture.Pixels(), &info, DIB_RGB_COLORS, SRCCOPY);
    // A picture the driver could not take must not leave a page that looks printed.
    Check(drawn != 0 && drawn != static_cast<int>(GDI_ERROR), L"画像を描画");
}

}  // namespace ui
