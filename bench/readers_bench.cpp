// Bytes per second of the in-process readers, on input held in a memory file
// so that only the readers are measured, not a pipe or a disk.
#include "book.h"
#include "numerals.h"

#include <benchmark/benchmark.h>

#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Source {
    Output out{.fd = memfd_create("out", 0)};
    Input in{.fd = memfd_create("in", 0), .flush_first = nullptr};

    explicit Source(const std::string &bytes)
    {
        if (write(in.fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }
    ~Source()
    {
        close(in.fd);
        close(out.fd);
    }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    Input &rewound()
    {
        lseek(in.fd, 0, SEEK_SET);
        in = Input{.fd = in.fd, .flush_first = &out};
        return in;
    }
};

std::string repeated(const std::string &unit, std::size_t total)
{
    std::string all;
    all.reserve(total + unit.size());
    while (all.size() < total)
        all += unit;
    return all;
}

constexpr std::int64_t input_size = 16 << 20;

void lines(benchmark::State &state, const std::string &line)
{
    Source source(repeated(line, static_cast<std::size_t>(input_size)));
    char keep[sizeof(Book::title)];
    std::size_t length = 0;
    for (auto _ : state) {
        Input &in = source.rewound();
        while (read_line(in, keep, length))
            benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * input_size);
}

void ShortLines(benchmark::State &state)
{
    lines(state, "Il nome della rosa\n");
}

void EmptyLines(benchmark::State &state)
{
    lines(state, "\n");
}

void LongLines(benchmark::State &state)
{
    lines(state, std::string(1 << 20, 'x') + "\n");
}

template <typename Number>
void numerals(benchmark::State &state, const std::string &unit, Scan (*read)(Input &, Number &))
{
    Source source(repeated(unit, static_cast<std::size_t>(input_size)));
    for (auto _ : state) {
        Input &in = source.rewound();
        Number value = 0;
        while (read(in, value) != Scan::end)
            benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * input_size);
}

void Prices(benchmark::State &state)
{
    numerals(state, "12,50 999.99 -1e3 0.001 ", read_price);
}

void PageCounts(benchmark::State &state)
{
    numerals(state, "0 300\n9999 ", read_pages);
}

BENCHMARK(ShortLines);
BENCHMARK(EmptyLines);
BENCHMARK(LongLines);
BENCHMARK(Prices);
BENCHMARK(PageCounts);

} // namespace

BENCHMARK_MAIN();
