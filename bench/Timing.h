#pragma once
// How long one run of a piece of work takes: the median of several runs after a warm-up
// run (the file system's and the shell's caches fill there), in milliseconds.
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

inline double Milliseconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double MedianMilliseconds(int repetitions, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) times.push_back(Milliseconds(work));
    return Median(times);
}

// Two pieces of work timed by turns, so that a busy moment of the machine falls on both
// alike: their medians, in milliseconds.
inline std::pair<double, double> MedianMillisecondsByTurns(int repetitions, const std::function<void()>& first,
                                                           const std::function<void()>& second) {
    first();
    second();
    std::vector<double> firstTimes, secondTimes;
    for (int i = 0; i < repetitions; ++i) {
        firstTimes.push_back(Milliseconds(first));
        secondTimes.push_back(Milliseconds(second));
    }
    return {Median(firstTimes), Median(secondTimes)};
}

}  // namespace bench
