#pragma once
// How long one run of a piece of work takes: the median of several runs after a warm-up
// run (the file system's and the shell's caches fill there), in milliseconds.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double MedianMilliseconds(int repetitions, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace bench
