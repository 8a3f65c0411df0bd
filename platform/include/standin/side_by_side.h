// Measuring for the benchmarks (Linux only): workloads timed in turns, so that the load of a shared
// machine weighs on each alike and their ratio holds within one run, and the memory a process holds.
#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace standin::bench {

// The processor time of the calling thread, in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The time per unit of what `run` does, in seconds of the thread's processor time.
template <class Run> double PerUnit(double units, Run&& run) {
    const double start = ThreadSeconds();
    run();
    return (ThreadSeconds() - start) / std::max(units, 1.0);
}

// Each workload runs once a round and answers its time per unit (PerUnit of its timed part);
// `rounds` rounds of all of them in turn. The answer is each one's fastest round.
template <class Workload> std::vector<double> InTurns(int rounds, const std::vector<Workload>& workloads) {
    std::vector<double> best(workloads.size(), std::numeric_limits<double>::infinity());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < workloads.size(); ++i)
            best[i] = std::min(best[i], workloads[i]());
    return best;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stod(line.substr(length + 1)) * 1024;
    return 0;
}

// The memory the process holds now, with the heap's free memory given back first.
inline double ResidentBytes() {
    malloc_trim(0);
    return StatusBytes("VmRSS");
}

// The most the process has held since the last reset.
inline double PeakBytes() {
    return StatusBytes("VmHWM");
}

// The peak starts again from what the process holds now.
inline void ResetPeak() {
    malloc_trim(0);
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

} // namespace standin::bench
