// libro.exe and its installer, as Windows sees them: the version information
// Explorer shows under Properties, and the manifest that says on which
// Windows libro.exe runs and that it asks for no elevation.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The file beside this test program, where the build puts both.
std::wstring beside_this_program(const std::wstring &name)
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

std::wstring widened(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

// The file's version information, empty when it has none.
std::vector<std::uint8_t> version_info(const std::wstring &path)
{
    std::vector<std::uint8_t> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    if (!block.empty()
        && !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()))
        block.clear();
    return block;
}

// One string of the U.S. English table, "(none)" when missing.
std::wstring version_string(std::vector<std::uint8_t> &block, const std::string &key)
{
    void *value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904b0\\" + widened(key);
    if (block.empty() || !VerQueryValueW(block.data(), path.c_str(), &value, &length)
        || length == 0)
        return L"(none)";
    return static_cast<const wchar_t *>(value);
}

// The fixed part's file version, as "1.2.3.4".
std::string fixed_file_version(std::vector<std::uint8_t> &block)
{
    void *value = nullptr;
    UINT length = 0;
    if (block.empty() || !VerQueryValueW(block.data(), L"\\", &value, &length))
        return "(none)";
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "."
           + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "."
           + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "."
           + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

struct VersionString {
    const char *file; // libro.exe or the installer
    const char *key;
    std::string expected;
};

const std::string program = "libro.exe";
const std::string installer = LIBRO_INSTALLER;

void PrintTo(const VersionString &string, std::ostream *out)
{
    *out << string.file << ' ' << string.key;
}

class VersionStrings : public testing::TestWithParam<VersionString> {};

TEST_P(VersionStrings, AreTheRelease)
{
    auto block = version_info(beside_this_program(widened(GetParam().file)));
    ASSERT_FALSE(block.empty()) << GetParam().file << " has no version information";
    EXPECT_EQ(version_string(block, GetParam().key), widened(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionStrings,
    testing::Values(VersionString{program.c_str(), "FileVersion", LIBRO_VERSION},
                    VersionString{program.c_str(), "ProductVersion", LIBRO_VERSION},
                    VersionString{program.c_str(), "ProductName", "libro"},
                    VersionString{program.c_str(), "CompanyName", LIBRO_PUBLISHER},
                    VersionString{program.c_str(), "LegalCopyright", LIBRO_COPYRIGHT},
                    VersionString{program.c_str(), "OriginalFilename", "libro.exe"},
                    VersionString{program.c_str(), "FileDescription", LIBRO_DESCRIPTION},
                    VersionString{installer.c_str(), "ProductVersion", LIBRO_VERSION},
                    VersionString{installer.c_str(), "ProductName", "libro"},
                    VersionString{installer.c_str(), "CompanyName", LIBRO_PUBLISHER},
                    VersionString{installer.c_str(), "LegalCopyright", LIBRO_COPYRIGHT}),
    [](const testing::TestParamInfo<VersionString> &case_info) {
        return std::string(case_info.param.file == program ? "Program" : "Installer")
               + case_info.param.key;
    });

TEST(FixedVersion, IsTheReleaseInBothFiles)
{
    for (const auto &file : {program, installer}) {
        auto block = version_info(beside_this_program(widened(file)));
        EXPECT_EQ(fixed_file_version(block), std::string(LIBRO_VERSION) + ".0") << file;
    }
}

// The manifest embedded in the file, empty when it has none.
std::string manifest_of(const std::string &file)
{
    const HMODULE image = LoadLibraryExW(beside_this_program(widened(file)).c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr)
        return {};
    std::string manifest;
    if (const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto *bytes = static_cast<const char *>(LockResource(LoadResource(image, found)));
        manifest.assign(bytes, SizeofResource(image, found));
    }
    FreeLibrary(image);
    return manifest;
}

TEST(Manifest, BothRunAsTheUserWhoStartsThem)
{
    for (const auto &file : {program, installer})
        EXPECT_NE(manifest_of(file).find("level=\"asInvoker\""), std::string::npos) << file;
}

TEST(Manifest, LibroDeclaresWindows10And11)
{
    EXPECT_NE(manifest_of(program).find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
              std::string::npos);
}

} // namespace
