// Drives a dialog as a user would, for the installer's checks under wine:
// waits for a window whose title holds WINDOW and, in it, a button BUTTON
// that can be pressed, prints the texts the window shows, then presses it.
// Without BUTTON it prints them once the window shows any button.
//   press.exe WINDOW [BUTTON]
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

struct Search {
    std::wstring window;
    std::wstring button;
    HWND found = nullptr;
    HWND pressed = nullptr;
};

std::wstring text_of(HWND window)
{
    wchar_t text[1024];
    const int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool is_a(HWND window, const wchar_t *kind)
{
    wchar_t name[32];
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0
           && lstrcmpiW(name, kind) == 0;
}

BOOL CALLBACK find_button(HWND child, LPARAM context)
{
    auto &search = *reinterpret_cast<Search *>(context);
    if (IsWindowVisible(child) && IsWindowEnabled(child) && is_a(child, L"Button")
        && (search.button.empty() || text_of(child) == search.button)) {
        search.pressed = child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK find_window(HWND window, LPARAM context)
{
    auto &search = *reinterpret_cast<Search *>(context);
    if (!IsWindowVisible(window) || text_of(window).find(search.window) == std::wstring::npos)
        return TRUE;
    search.found = window;
    EnumChildWindows(window, find_button, context);
    return search.pressed == nullptr;
}

// One line of UTF-8, whatever the C runtime's locale.
void print(const std::wstring &text)
{
    std::string bytes(text.size() * 3, '\0');
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    std::printf("%s\n", bytes.c_str());
}

BOOL CALLBACK print_text(HWND child, LPARAM /*context*/)
{
    const std::wstring text = text_of(child);
    // The labels and buttons; an icon's "text" is the number of its resource.
    if (IsWindowVisible(child) && !text.empty() && text[0] != 0xFFFF
        && (is_a(child, L"Static") || is_a(child, L"Button")))
        print(text);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: press.exe WINDOW [BUTTON]\n");
        return 2;
    }
    // Lines end in LF alone, as the checks' scripts read them.
    _setmode(_fileno(stdout), _O_BINARY);
    Search search{argv[1], argc == 3 ? argv[2] : L""};
    // A minute, as wine may take long to start a program and draw its window.
    for (int tries = 0; tries < 600 && search.pressed == nullptr; ++tries) {
        search.found = nullptr;
        EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
        if (search.pressed == nullptr)
            Sleep(100);
    }
    if (search.found == nullptr) {
        std::fprintf(stderr, "press.exe: no window named so\n");
        return 1;
    }
    print(text_of(search.found));
    EnumChildWindows(search.found, print_text, 0);
    std::fflush(stdout);
    if (search.pressed == nullptr) {
        std::fprintf(stderr, "press.exe: no such button in the window above\n");
        return 1;
    }
    if (argc == 3)
        PostMessageW(search.pressed, BM_CLICK, 0, 0);
    return 0;
}
