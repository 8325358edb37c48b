#include <windows.h>

#include "app/VantorelMainForm.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ui::TApplication& app = ui::Application();
    try {
        app.SetTitle(L"Vantorel");
        app.Initialize();
        TVantorelForm form;
        app.SetMainForm(&form);
        form.FormCreate();
        app.Run();
        form.Release();
    } catch (const std::exception& e) {
        app.ShowException(e);
    }
    return 0;
}
