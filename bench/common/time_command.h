// The time of a shell command, for the programs the benchmarks compare against.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/common/clock.h"

namespace bench {

// The best wall-clock time of a shell command over `runs` runs; -1 when it failed.
inline double timeCommand(const std::string& command, int runs) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, since(start));
    }
    return best;
}

}  // namespace bench
