// Vantorel.exe as Explorer, crash reports and the display settings see it: a version
// resource in Japanese and English whose version is the manifest's, and its DPI awareness.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const std::wstring kExe = std::wstring(VANTOREL_BIN_DIR) + L"\\Vantorel.exe";

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string ManifestText() {
    HMODULE exe = ::LoadLibraryExW(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe) return "(not loaded)";
    std::string text;
    if (HRSRC found = ::FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(exe, found)));
        if (bytes) text.assign(bytes, ::SizeofResource(exe, found));
    }
    ::FreeLibrary(exe);
    return text;
}

// The version attribute of the program's own assembly identity in its manifest.
std::wstring ManifestVersion() {
    const std::string text = ManifestText();
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(R"(name="Vantorel"\s+version="([0-9.]+)\")"))) return L"(none)";
    return Wide(match[1]);
}

class VersionInfo {
public:
    explicit VersionInfo(const std::wstring& file) {
        DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
        data_.resize(size);
        if (size && !::GetFileVersionInfoW(file.c_str(), 0, size, data_.data())) data_.clear();
    }
    bool Present() const { return !data_.empty(); }
    const void* Value(const std::wstring& path, UINT* length = nullptr) const {
        void* value = nullptr;
        UINT size = 0;
        if (data_.empty() || !::VerQueryValueW(data_.data(), path.c_str(), &value, &size)) return nullptr;
        if (length) *length = size;
        return value;
    }
    std::wstring Text(const std::wstring& block, const std::wstring& name) const {
        auto text = static_cast<const wchar_t*>(Value(L"\\StringFileInfo\\" + block + L"\\" + name));
        return text ? text : L"";
    }

private:
    std::vector<char> data_;
};

}  // namespace

TEST(Executable, NamesItselfInJapaneseAndEnglishWithTheManifestsVersion) {
    VersionInfo info(kExe);
    ASSERT_TRUE(info.Present());
    const std::wstring version = ManifestVersion();

    auto fixed = static_cast<const VS_FIXEDFILEINFO*>(info.Value(L"\\"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    auto dotted = [](DWORD high, DWORD low) {
        return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
               std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
    };
    EXPECT_EQ(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), version);
    EXPECT_EQ(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    UINT length = 0;
    auto languages = static_cast<const WORD*>(info.Value(L"\\VarFileInfo\\Translation", &length));
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(length, 8u);
    EXPECT_EQ((std::vector<WORD>(languages, languages + 4)), (std::vector<WORD>{0x411, 1200, 0x409, 1200}));

    const struct {
        const wchar_t* block;
        const wchar_t* describes;
    } blocks[] = {{L"041104B0", L"クリップボード"}, {L"040904B0", L"clipboard"}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message() << b.block);
        EXPECT_EQ(info.Text(b.block, L"ProductName"), L"Vantorel");
        EXPECT_EQ(info.Text(b.block, L"FileVersion"), version);
        EXPECT_EQ(info.Text(b.block, L"ProductVersion"), version);
        EXPECT_EQ(info.Text(b.block, L"OriginalFilename"), L"Vantorel.exe");
        EXPECT_NE(info.Text(b.block, L"FileDescription").find(b.describes), std::wstring::npos);
        // What a publisher's signature and Explorer's details name.
        EXPECT_EQ(info.Text(b.block, L"CompanyName"), L"Vantorel 開発チーム");
        EXPECT_EQ(info.Text(b.block, L"LegalCopyright"), L"© 2026 Vantorel 開発チーム");
    }
}

// Captures need the screen's own pixels: the program declares per-monitor awareness, with
// the older system-wide declaration for systems before Windows 10 1703.
TEST(Executable, DeclaresPerMonitorDpiAwarenessWithTheOlderFallback) {
    const std::string manifest = ManifestText();
    EXPECT_TRUE(std::regex_search(manifest, std::regex(R"(<dpiAwareness[^>]*>\s*PerMonitorV2\b)"))) << manifest;
    EXPECT_TRUE(std::regex_search(manifest, std::regex(R"(<dpiAware[^>]*>\s*true/pm\s*</dpiAware>)"))) << manifest;
    // This test program carries the same manifest, and the system takes it at its word.
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// Where the system allows paths past 260 characters, it does so only for programs that say so.
TEST(Executable, DeclaresLongPathAwareness) {
    const std::string manifest = ManifestText();
    EXPECT_TRUE(std::regex_search(manifest, std::regex(R"(<longPathAware[^>]*>\s*true\s*</longPathAware>)")))
        << manifest;
}
