// The platform module's waits, in-process: a read from an empty
// non-blocking pipe waits for its bytes, a write into a full one waits for
// room, and a signal caught during either wait does not end it. Built with
// the module as shipped, and again with every wait taking select, as waits
// at a terminal do on macOS (LIBRO_WAIT_IN_SELECT).
#include "named_cases.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using named_cases::PrintTo;

using namespace std::chrono_literals;

std::atomic<int> signals_caught{0};

extern "C" void count_signal(int /*signal*/)
{
    ++signals_caught;
}

// A pipe whose ends are both non-blocking, as a parent may leave a stream.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe nonblocking_pipe()
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    for (const int end : ends)
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    return Pipe{.read_end = ends[0], .write_end = ends[1]};
}

struct Wait {
    const char *name;
    bool writes; // waits for room to write rather than bytes to read
    bool signalled;
};

class Waits : public testing::TestWithParam<Wait> {
  protected:
    void SetUp() override
    {
        // Caught, and without SA_RESTART, so that the wait is interrupted.
        struct sigaction caught {};
        caught.sa_handler = count_signal;
        sigemptyset(&caught.sa_mask);
        ASSERT_EQ(sigaction(SIGUSR1, &caught, &before_), 0);
        signals_caught = 0;
    }

    void TearDown() override { sigaction(SIGUSR1, &before_, nullptr); }

  private:
    struct sigaction before_ {};
};

// Room for the pipe's whole capacity and more, so that a write must wait.
constexpr std::size_t beyond_capacity = 1 << 20;

// What one wait gives back: the bytes read, or whether every byte was written.
struct Waited {
    std::string read;
    bool written = false;
};

TEST_P(Waits, EndsWithTheStreamReady)
{
    const Wait wait = GetParam();
    // Shared with the waiting thread, which may outlive the test.
    struct Shared {
        Pipe pipe = nonblocking_pipe();
        std::string bytes;
        std::promise<Waited> done;
    };
    const auto shared = std::make_shared<Shared>();
    shared->bytes.assign(wait.writes ? beyond_capacity : 6, 'x');
    const Pipe &pipe = shared->pipe;
    const std::string &bytes = shared->bytes;
    std::future<Waited> waited = shared->done.get_future();
    std::thread waiting([shared, writes = wait.writes] {
        Waited result;
        if (writes) {
            result.written
                = write_all(shared->pipe.write_end, shared->bytes.data(), shared->bytes.size());
        } else {
            char into[16];
            result.read.assign(into, read_some(shared->pipe.read_end, into, sizeof into));
        }
        shared->done.set_value(result);
    });
    // Long enough for the thread to be in its wait, where a signal counts.
    std::this_thread::sleep_for(200ms);
    if (wait.signalled) {
        for (int i = 0; i < 5; ++i) {
            pthread_kill(waiting.native_handle(), SIGUSR1);
            std::this_thread::sleep_for(20ms);
        }
    }
    // A wait that never ends fails at this deadline, not by the suite's
    // timeout; its thread is left to the end of the process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string read_back;
    if (wait.writes) {
        char chunk[65536];
        while (read_back.size() < bytes.size() && std::chrono::steady_clock::now() < deadline) {
            ssize_t got = read(pipe.read_end, chunk, sizeof chunk);
            if (got > 0) {
                read_back.append(chunk, static_cast<std::size_t>(got));
            } else if (waited.wait_for(1ms) == std::future_status::ready) {
                // The writer is done, or gave up; what it wrote after the
                // read above is still in the pipe.
                while ((got = read(pipe.read_end, chunk, sizeof chunk)) > 0)
                    read_back.append(chunk, static_cast<std::size_t>(got));
                break;
            }
        }
    } else {
        ASSERT_EQ(write(pipe.write_end, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    if (waited.wait_until(deadline) != std::future_status::ready) {
        waiting.detach();
        FAIL() << "the wait did not end once the stream was ready";
    }
    waiting.join();
    const Waited result = waited.get();
    if (wait.writes) {
        EXPECT_TRUE(result.written);
        EXPECT_EQ(read_back.size(), bytes.size());
    } else {
        EXPECT_EQ(result.read, bytes);
    }
    if (wait.signalled) {
        EXPECT_GT(signals_caught, 0);
    }
    close(pipe.read_end);
    close(pipe.write_end);
}

INSTANTIATE_TEST_SUITE_P(Streams, Waits,
                         testing::Values(Wait{"ReadForBytes", false, false},
                                         Wait{"ReadThroughASignal", false, true},
                                         Wait{"WriteForRoom", true, false},
                                         Wait{"WriteThroughASignal", true, true}),
                         named_cases::by_name);

} // namespace
