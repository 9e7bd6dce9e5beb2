#include "run_libro.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <thread>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// The test cannot go on without the call that failed; says which, and why.
[[noreturn]] void fail(const char *call)
{
    std::fprintf(stderr, "%s failed: Windows error %lu\n", call, GetLastError());
    std::abort();
}

enum class ChildEnd { read, write };

// A pipe of which the program inherits one end and the test keeps the other.
Pipe pipe_for_child(ChildEnd child_end)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    if (!CreatePipe(&pipe.read, &pipe.write, &inherited, 0))
        fail("CreatePipe");
    SetHandleInformation(child_end == ChildEnd::read ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT,
                         0);
    return pipe;
}

void close_handle(HANDLE &handle)
{
    if (handle != nullptr)
        CloseHandle(handle);
    handle = nullptr;
}

// Reads until the end, or until `limit` bytes have come.
std::string read_all(HANDLE from, std::size_t limit = SIZE_MAX)
{
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (bytes.size() < limit && ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    return bytes;
}

// Writes `input`; a byte at a time, each once the one before has been read,
// when `bytewise`. Stops early when the program has stopped reading.
void send(HANDLE to, HANDLE unread_end, HANDLE process, std::string_view input, bool bytewise)
{
    std::size_t sent = 0;
    while (sent < input.size()) {
        const std::size_t size = bytewise ? 1 : input.size() - sent;
        DWORD written = 0;
        if (!WriteFile(to, input.data() + sent, static_cast<DWORD>(size), &written, nullptr))
            return;
        sent += written;
        DWORD unread = 1;
        while (bytewise && unread > 0 && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            if (!PeekNamedPipe(unread_end, nullptr, 0, nullptr, &unread, nullptr))
                return;
            if (unread > 0)
                Sleep(1);
        }
    }
}

// The program is built beside the tests.
std::string libro_path()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length == sizeof path)
        fail("GetModuleFileName");
    std::string self(path, length);
    return self.substr(0, self.find_last_of("\\/") + 1) + "libro.exe";
}

double seconds(const FILETIME &time)
{
    const auto ticks
        = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7; // in units of 100 ns
}

// Standard input is a pipe fed with `input`, or `given_input` when there is one.
Finished run(std::string_view input, const std::vector<std::string> &args, bool bytewise,
             HANDLE given_input = nullptr, std::size_t read_limit = SIZE_MAX)
{
    Pipe in = pipe_for_child(ChildEnd::read);
    if (given_input != nullptr) {
        close_handle(in.read);
        close_handle(in.write);
        in.read = given_input;
    }
    Pipe out = pipe_for_child(ChildEnd::write);
    Pipe err = pipe_for_child(ChildEnd::write);
    std::string command_line = "\"" + libro_path() + "\"";
    for (const std::string &arg : args)
        command_line += " \"" + arg + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        fail("CreateProcess");
    close_handle(process.hThread);
    close_handle(out.write);
    close_handle(err.write);
    // Typing a byte at a time needs to see what the program has not read
    // yet; otherwise the test keeps no reading end, so that a write fails
    // once the program has ended.
    if (!bytewise || given_input != nullptr)
        close_handle(in.read);

    Finished done{};
    std::thread writer([&] {
        if (in.write != nullptr)
            send(in.write, in.read, process.hProcess, input, bytewise);
        close_handle(in.write);
    });
    std::thread error_reader([&] { done.err = read_all(err.read); });
    done.out = read_all(out.read, read_limit);
    close_handle(out.read);
    writer.join();
    error_reader.join();

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    done.status = static_cast<int>(status);
    FILETIME created{};
    FILETIME ended{};
    FILETIME kernel{};
    FILETIME user{};
    if (GetProcessTimes(process.hProcess, &created, &ended, &kernel, &user))
        done.cpu_seconds = seconds(kernel) + seconds(user);
    close_handle(process.hProcess);
    close_handle(in.read);
    close_handle(out.read);
    close_handle(err.read);
    return done;
}

} // namespace

// No signal ends a program that writes to a pipe nobody reads: the write fails.
const int reader_gone_status = 1;

std::string as_written(std::string_view text)
{
    std::string bytes;
    for (const char next : text) {
        if (next == '\n')
            bytes += '\r';
        bytes += next;
    }
    return bytes;
}

Finished run_libro(std::string_view input, const std::vector<std::string> &args)
{
    return run(input, args, false);
}

Finished run_libro_until_read(std::string_view input, std::size_t bytes)
{
    return run(input, {}, false, nullptr, bytes);
}

Finished run_libro_bytewise(std::string_view input)
{
    return run(input, {}, true);
}

Finished run_libro_reading(int fd)
{
    // The program's handle shares the file's offset with the test's.
    HANDLE inherited = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, reinterpret_cast<HANDLE>(_get_osfhandle(fd)), self, &inherited, 0,
                         TRUE, DUPLICATE_SAME_ACCESS))
        fail("DuplicateHandle");
    return run({}, {}, false, inherited);
}
