// For the end-to-end tests under Wine: waits for a message box with the title given, shown
// by any program of the same desktop, and prints the words it shows, as UTF-8, exactly.
// Exits 0 with the text, 1 when no box is shown within 20 s, 2 when misused. The box is
// left open: the test answers it with a key press, as a user would.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

// The control of a message box that holds its text.
constexpr int kMessageBoxText = 0xFFFF;

std::string utf8(const std::wstring& wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) {
        std::fputs("usage: message_box_text TITLE\n", stderr);
        return 2;
    }
    const std::wstring title = arguments[1];
    // A box is found by its dialog class and title as soon as it exists; its words are
    // set before it is first shown.
    for (int tries = 0; tries < 400; ++tries) {
        const HWND box = FindWindowW(L"#32770", title.c_str());
        const HWND text = box != nullptr ? GetDlgItem(box, kMessageBoxText) : nullptr;
        if (text != nullptr && IsWindowVisible(box)) {
            std::wstring words(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
            words.resize(static_cast<std::size_t>(GetWindowTextW(text, words.data(), static_cast<int>(words.size()))));
            const std::string out = utf8(words);
            _setmode(_fileno(stdout), _O_BINARY);
            std::fwrite(out.data(), 1, out.size(), stdout);
            return 0;
        }
        Sleep(50);
    }
    return 1;
}
