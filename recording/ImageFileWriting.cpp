// Writing the shown image as a BMP or JPEG file.
#include "app/VantorelMainForm.h"

bool TVantorelForm::SaveBitmapFile(const std::wstring&, const std::wstring&) { return false; }

bool TVantorelForm::SaveJpegFile(const std::wstring&, const std::wstring&) { return false; }

void TVantorelForm::ShowLastSavedFile(const std::wstring&) {}
