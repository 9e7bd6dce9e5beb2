// What one record costs a program from start to end, against its floor: a
// program that does nothing, built the same way. Each program is spawned
// directly (no shell between), the record on standard input, the output to
// /dev/null, each pair's runs interleaved so that both meet the same
// machine. Prints each program's time per run (median, and the 10th to
// 90th percentile), its ratio to its floor, and its minor page faults, which
// the kernel counts exactly.
//
//   spawn_bench [--runs N] [--input FILE] [PROGRAM FLOOR]...
//   spawn_bench --faults-within-bound [PROGRAM FLOOR]...
//
// Without programs, the ones this build made (built_pairs.h). With
// --faults-within-bound, no timing: fails unless each program faults no more
// pages than its floor plus the pages its code spans beyond the floor's.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <link.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "built_pairs.h"

namespace {

struct Program {
    std::string path;
    std::vector<double> micros;
    std::vector<long> faults;
};

struct Pair {
    std::string name;
    Program program;
    Program floor;
};

struct Run {
    double micros;
    long faults;
};

// One run to its end; false when it could not start or did not exit with 0.
bool run_once(const std::string &path, const std::string &input, Run &run)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char *const argv[] = {const_cast<char *>(path.c_str()), nullptr};
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "spawn_bench: cannot start %s: %s\n", path.c_str(),
                     std::strerror(failed));
        return false;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return false;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.micros = static_cast<double>(end.tv_sec - start.tv_sec) * 1e6
                 + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e3;
    run.faults = usage.ru_minflt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "spawn_bench: %s did not exit with status 0\n", path.c_str());
        return false;
    }
    return true;
}

bool run_into(Program &program, const std::string &input)
{
    Run run{};
    if (!run_once(program.path, input, run))
        return false;
    program.micros.push_back(run.micros);
    program.faults.push_back(run.faults);
    return true;
}

// Each pair's program and floor one after the other, in turn, the order
// swapped every round so that neither always runs first.
bool run_interleaved(std::vector<Pair> &pairs, const std::string &input, int runs)
{
    for (int round = 0; round < runs; ++round) {
        for (Pair &pair : pairs) {
            Program &first = round % 2 == 0 ? pair.program : pair.floor;
            Program &second = round % 2 == 0 ? pair.floor : pair.program;
            if (!run_into(first, input) || !run_into(second, input))
                return false;
        }
    }
    return true;
}

template <typename Value> Value percentile(std::vector<Value> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

void print(const char *role, const Program &program, const char *ratio)
{
    std::printf("  %-8s %8.1f µs %8.1f-%-8.1f %7s %6ld %4ld-%-4ld  %s\n", role,
                percentile(program.micros, 0.5), percentile(program.micros, 0.1),
                percentile(program.micros, 0.9), ratio, percentile(program.faults, 0.5),
                percentile(program.faults, 0.0), percentile(program.faults, 1.0),
                program.path.c_str());
}

// The pages the program's own executable segments span: the code a run may
// fault in beyond what its floor's does.
long code_pages(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    ElfW(Ehdr) header{};
    if (!file.read(reinterpret_cast<char *>(&header), sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return -1;
    const long page = sysconf(_SC_PAGESIZE);
    long pages = 0;
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!file.read(reinterpret_cast<char *>(&segment), sizeof segment))
            return -1;
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const auto first = static_cast<long>(segment.p_vaddr) / page;
            const auto last = static_cast<long>(segment.p_vaddr + segment.p_memsz - 1) / page;
            pages += last - first + 1;
        }
    }
    return pages;
}

int check_faults(std::vector<Pair> &pairs, const std::string &input)
{
    // The fewest of several runs: a run can meet a page another process has
    // not yet brought in, never the reverse.
    if (!run_interleaved(pairs, input, 20))
        return 1;
    int status = 0;
    for (const Pair &pair : pairs) {
        const long faults = percentile(pair.program.faults, 0.0);
        const long floor = percentile(pair.floor.faults, 0.0);
        // The floor's faults already count its own code, the C library's
        // start-up, which the program's holds too.
        const long program_code = code_pages(pair.program.path);
        const long floor_code = code_pages(pair.floor.path);
        const long code = program_code - floor_code;
        const bool within = program_code >= 0 && floor_code >= 0 && faults <= floor + code;
        std::printf("%s: %ld minor faults, its floor %ld and its code beyond the floor's %ld "
                    "pages: %s\n",
                    pair.name.c_str(), faults, floor, code, within ? "within" : "OVER THE BOUND");
        status = within ? status : 1;
    }
    return status;
}

Pair pair_of(std::string name, std::string program, std::string floor)
{
    Pair pair;
    pair.name = std::move(name);
    pair.program.path = std::move(program);
    pair.floor.path = std::move(floor);
    return pair;
}

std::vector<Pair> pairs_from(int count, char **paths)
{
    std::vector<Pair> pairs;
    for (int i = 0; i + 1 < count; i += 2)
        pairs.push_back(pair_of(paths[i], paths[i], paths[i + 1]));
    return pairs;
}

std::vector<Pair> built_pairs()
{
    std::vector<Pair> pairs(std::size(built_pair));
    std::transform(
        std::begin(built_pair), std::end(built_pair), pairs.begin(),
        [](const BuiltPair &built) { return pair_of(built.name, built.program, built.floor); });
    return pairs;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3000;
    std::string input = record_input;
    bool faults_only = false;
    int at = 1;
    for (; at < argc && argv[at][0] == '-'; ++at) {
        const std::string_view option = argv[at];
        if (option == "--faults-within-bound") {
            faults_only = true;
        } else if (option == "--runs" && at + 1 < argc) {
            runs = static_cast<int>(std::strtol(argv[++at], nullptr, 10));
        } else if (option == "--input" && at + 1 < argc) {
            input = argv[++at];
        } else {
            std::fprintf(stderr, "usage: spawn_bench [--runs N] [--input FILE] "
                                 "[--faults-within-bound] [PROGRAM FLOOR]...\n");
            return 2;
        }
    }
    std::vector<Pair> pairs = at < argc ? pairs_from(argc - at, argv + at) : built_pairs();
    if (pairs.empty() || runs < 1) {
        std::fprintf(stderr, "spawn_bench: nothing to run\n");
        return 2;
    }
    if (faults_only)
        return check_faults(pairs, input);
    // Once each first, so that every page the programs read is cached.
    if (!run_interleaved(pairs, input, 1))
        return 1;
    for (Pair &pair : pairs) {
        for (Program *program : {&pair.program, &pair.floor}) {
            program->micros.clear();
            program->faults.clear();
        }
    }
    if (!run_interleaved(pairs, input, runs))
        return 1;
    std::printf("%d runs each, interleaved; %s on standard input, the output to /dev/null\n", runs,
                input.c_str());
    std::printf("  %-8s %11s %17s %7s %6s %9s\n", "", "median", "10th-90th", "ratio", "faults",
                "(range)");
    for (const Pair &pair : pairs) {
        std::printf("%s\n", pair.name.c_str());
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2fx",
                      percentile(pair.program.micros, 0.5) / percentile(pair.floor.micros, 0.5));
        print("program", pair.program, ratio);
        print("floor", pair.floor, "");
    }
    return 0;
}
