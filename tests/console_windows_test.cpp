// The console side of the Windows streams, driven in-process at a console
// (run by console_windows.sh inside one): keys put into the console's input
// reach the dialogue as UTF-8, and what the dialogue writes lands in a
// screen buffer as UTF-16, read back cell by cell.
#include "named_cases.h"
#include "platform.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

using named_cases::PrintTo;

constexpr wchar_t ctrl_z = 0x1A;

class Console : public testing::Test {
  protected:
    void SetUp() override
    {
        constexpr DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE;
        input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, shared, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "not at a console";
        // A screen buffer of its own, blank, so that its cells are ours alone.
        screen_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, shared, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
        FlushConsoleInputBuffer(input_);
        SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
        input_fd_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(input_), _O_RDONLY);
        output_fd_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(screen_), _O_WRONLY);
        ASSERT_GE(input_fd_, 0);
        ASSERT_GE(output_fd_, 0);
        prepare_streams(input_fd_, output_fd_);
    }

    void TearDown() override
    {
        if (input_fd_ >= 0)
            _close(input_fd_);
        if (output_fd_ >= 0)
            _close(output_fd_);
    }

    // Puts the keys into the console's input as if typed: '\r' is Enter,
    // 0x1A Ctrl-Z, and each half of a surrogate pair comes as a key of its
    // own, as the console gives them.
    void type(std::wstring_view keys) const
    {
        std::vector<INPUT_RECORD> records;
        for (const wchar_t key : keys) {
            for (const BOOL down : {TRUE, FALSE}) {
                INPUT_RECORD record{};
                record.EventType = KEY_EVENT;
                record.Event.KeyEvent.bKeyDown = down;
                record.Event.KeyEvent.wRepeatCount = 1;
                record.Event.KeyEvent.uChar.UnicodeChar = key;
                record.Event.KeyEvent.wVirtualKeyCode = key == L'\r'    ? VK_RETURN
                                                        : key == ctrl_z ? 'Z'
                                                                        : 0;
                record.Event.KeyEvent.dwControlKeyState = key == ctrl_z ? LEFT_CTRL_PRESSED : 0;
                records.push_back(record);
            }
        }
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()),
                                       &written));
        ASSERT_EQ(written, records.size());
    }

    // Reads `room` bytes at a time until `wanted` bytes have come, or the
    // input has ended.
    std::string read(std::size_t wanted, std::size_t room = 65536) const
    {
        std::string bytes;
        std::vector<char> chunk(room);
        while (bytes.size() < wanted) {
            const std::size_t got = read_some(input_fd_, chunk.data(), room);
            if (got == 0)
                break;
            bytes.append(chunk.data(), got);
        }
        return bytes;
    }

    // The first `count` cells of the screen buffer's first row.
    std::wstring cells(std::size_t count) const
    {
        std::wstring shown(count, L'\0');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen_, shown.data(), static_cast<DWORD>(count), COORD{0, 0},
                                    &got);
        shown.resize(got);
        return shown;
    }

    // Whether a key-down of `key` is still waiting in the console's input.
    bool unread(wchar_t key) const
    {
        INPUT_RECORD records[64];
        DWORD got = 0;
        PeekConsoleInputW(input_, records, static_cast<DWORD>(std::size(records)), &got);
        for (DWORD i = 0; i < got; ++i) {
            if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown
                && records[i].Event.KeyEvent.uChar.UnicodeChar == key)
                return true;
        }
        return false;
    }

    int input_fd() const { return input_fd_; }
    int output_fd() const { return output_fd_; }

  private:
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    int input_fd_ = -1;
    int output_fd_ = -1;
};

TEST_F(Console, TypedLineArrivesAsUtf8)
{
    type(L"Societ\u00e0 \u20ac \u0151\r");
    const std::string typed = "Societ\xc3\xa0 \xe2\x82\xac \xc5\x91\r\n";
    EXPECT_EQ(read(typed.size()), typed);
}

TEST_F(Console, SurrogatePairArrivesAsOneCharacter)
{
    type(L"\xd83d\xdcd6\r");
    const std::string typed = "\xf0\x9f\x93\x96\r\n";
    EXPECT_EQ(read(typed.size()), typed);
}

TEST_F(Console, ReadsOfOneByteTakeTheLineInOrder)
{
    type(L"\u00e8\u20ac\xd83d\xdcd6\r");
    const std::string typed = "\xc3\xa8\xe2\x82\xac\xf0\x9f\x93\x96\r\n";
    EXPECT_EQ(read(typed.size(), 1), typed);
}

TEST_F(Console, CtrlZEndsTheInputAfterWhatCameBeforeIt)
{
    type(L"ab\x1a\r");
    EXPECT_EQ(read(3), "ab");
    char byte = 0;
    EXPECT_EQ(read_some(input_fd(), &byte, 1), 0U);
}

struct Shown {
    const char *name;
    std::vector<std::string> writes; // one write_all each
    std::wstring cells;
};

class ConsoleShows : public Console, public testing::WithParamInterface<Shown> {};

TEST_P(ConsoleShows, TheCharactersWritten)
{
    for (const std::string &bytes : GetParam().writes)
        ASSERT_TRUE(write_all(output_fd(), bytes.data(), bytes.size()));
    EXPECT_EQ(cells(GetParam().cells.size()), GetParam().cells);
}

const wchar_t replacement = 0xfffd;

INSTANTIATE_TEST_SUITE_P(
    Utf8, ConsoleShows,
    testing::Values(
        Shown{"Accents", {"Societ\xc3\xa0 \xe2\x82\xac \xc5\x91"}, L"Societ\u00e0 \u20ac \u0151"},
        Shown{"BeyondTheFirst65536", {"\xf0\x9f\x93\x96"}, L"\xd83d\xdcd6"},
        Shown{"SplitBetweenWrites", {"\xe2\x82", "\xac!"}, L"\u20ac!"},
        Shown{"SplitInThree", {"\xf0", "\x9f\x93", "\x96"}, L"\xd83d\xdcd6"},
        Shown{"StrayByte",
              {"a\xff"
               "b"},
              std::wstring{L'a', replacement, L'b'}},
        Shown{"CutShort",
              {"\xe2\x82"
               "c"},
              std::wstring{replacement, L'c'}},
        Shown{"CutShortAtALineBreak", {"\xe2\x82", "\nc"}, std::wstring{replacement}},
        // The carriage return comes after the U+FFFD, which would otherwise
        // be shown over the row's first character.
        Shown{"CutShortAfterTextAtALineBreak",
              {"ab\xe2\x82", "\nc"},
              std::wstring{L'a', L'b', replacement}},
        Shown{"SurrogateEncoded", {"\xed\xa0\x80"}, std::wstring(3, replacement)},
        Shown{"Overlong", {"\xc0\xaf"}, std::wstring(2, replacement)},
        Shown{"BeyondU10FFFF", {"\xf4\x90\x80\x80"}, std::wstring(4, replacement)}),
    named_cases::by_name);

// The wait before the end, in this console of its own, with each stream the
// console, a file or a pipe, and an Enter typed ahead of the question,
// which must not answer it.
enum class Kind { console, file, pipe };

struct Held {
    const char *name;
    Kind input;
    Kind output;
    bool waits;
};

class ConsoleHeld : public Console, public testing::WithParamInterface<Held> {};

TEST_P(ConsoleHeld, OnlyWithBothStreamsAtTheConsole)
{
    const Held &held = GetParam();
    int pipe_ends[2] = {-1, -1};
    ASSERT_EQ(_pipe(pipe_ends, 4096, _O_BINARY), 0);
    const auto stream = [&](Kind kind, int console_fd, int pipe_end) {
        return kind == Kind::console ? console_fd : kind == Kind::file ? scratch_file() : pipe_end;
    };
    const int in = stream(held.input, input_fd(), pipe_ends[0]);
    const int out = stream(held.output, output_fd(), pipe_ends[1]);
    prepare_streams(in, out);

    constexpr std::string_view close_line = "Premi Invio per chiudere / Press Enter to close";
    // Whether the close line has reached the output, whatever its kind.
    const auto asked = [&] {
        if (held.output == Kind::console)
            return cells(close_line.size()) == std::wstring(close_line.begin(), close_line.end());
        if (held.output == Kind::file)
            return !contents(out).empty();
        DWORD waiting = 0;
        PeekNamedPipe(reinterpret_cast<HANDLE>(_get_osfhandle(pipe_ends[0])), nullptr, 0, nullptr,
                      &waiting, nullptr);
        return waiting > 0;
    };

    type(L"\r");
    std::atomic<bool> ended = false;
    std::thread holding([&] {
        hold_own_console(in, out);
        ended = true;
    });
    // A minute at most, as wine's console may be slow.
    for (int tries = 0; tries < 6000 && !ended && !asked(); ++tries)
        Sleep(10);
    const bool ended_first = ended;
    const bool was_asked = asked();
    // The answer, which also ends a wait that should not have been.
    type(L"a\r");
    holding.join();

    if (held.waits) {
        EXPECT_TRUE(was_asked) << "never asked";
        EXPECT_FALSE(ended_first || unread(L'a')) << "ended before the answer";
    } else {
        EXPECT_TRUE(ended_first && !was_asked) << "asked to close, or waited";
    }
    for (const int fd : {in, out}) {
        if (fd != input_fd() && fd != output_fd() && fd != pipe_ends[0] && fd != pipe_ends[1])
            close_file(fd);
    }
    _close(pipe_ends[0]);
    _close(pipe_ends[1]);
}

INSTANTIATE_TEST_SUITE_P(Streams, ConsoleHeld,
                         testing::Values(Held{"BothAtTheConsole", Kind::console, Kind::console,
                                              true},
                                         Held{"OutputToAFile", Kind::console, Kind::file, false},
                                         Held{"OutputToAPipe", Kind::console, Kind::pipe, false},
                                         Held{"InputFromAFile", Kind::file, Kind::console, false},
                                         Held{"InputFromAPipe", Kind::pipe, Kind::console, false}),
                         named_cases::by_name);

} // namespace
