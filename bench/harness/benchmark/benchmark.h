// The part of Google Benchmark's interface that varx_bench uses, for the builds
// where the library is not to be had: the Windows editions, cross-built with
// MinGW-w64 (Debian ships Google Benchmark for Linux only). So one source,
// bench/varx_bench.cpp, measures the same cases on every platform.
//
// What it measures is what Google Benchmark does, in the small: each case runs
// with a number of iterations grown until one run takes the minimum time, then
// again with that number until it has its repetitions; the time of an iteration
// is the wall-clock time of the timed loop over the iterations. It reports each
// case's median, mean, standard deviation and extremes over the repetitions, on
// the console and as Google Benchmark's JSON (--benchmark_out), so that one
// script reads both (scripts/bench_table.py).
//
// Invariants: the timer runs only inside `for (auto _ : state)`; a case whose
// function calls SkipWithError reports the error and no times.
#ifndef VARX_BENCH_HARNESS_BENCHMARK_H
#define VARX_BENCH_HARNESS_BENCHMARK_H

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };
using IterationCount = std::int64_t;

template <class T>
inline void DoNotOptimize(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

class State {
public:
    State(std::vector<std::int64_t> args, IterationCount iterations)
        : args_(std::move(args)), iterations_(iterations), remaining_(iterations) {}

    std::int64_t range(std::size_t i = 0) const { return args_.at(i); }
    IterationCount iterations() const { return iterations_; }
    // Ends the timed loop at its next check; the case reports the message.
    void SkipWithError(const char* message) {
        error_ = message;
        remaining_ = 0;
    }
    void SetItemsProcessed(std::int64_t) {}

    std::map<std::string, double> counters;

    struct __attribute__((unused)) Value {};
    class Iterator {
    public:
        explicit Iterator(State* state) : state_(state) {}
        Value operator*() const { return {}; }
        Iterator& operator++() {
            --state_->remaining_;
            return *this;
        }
        bool operator!=(const Iterator&) const {
            if (state_->remaining_ > 0) return true;
            state_->StopTimer();
            return false;
        }

    private:
        State* state_;
    };
    Iterator begin() {
        started_ = std::chrono::steady_clock::now();
        return Iterator(this);
    }
    Iterator end() { return Iterator(this); }

    // Read by the runner after the case's function returns.
    double Seconds() const { return seconds_; }
    const std::string& Error() const { return error_; }

private:
    void StopTimer() {
        if (stopped_) return;
        stopped_ = true;
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

    std::vector<std::int64_t> args_;
    IterationCount iterations_;
    IterationCount remaining_;
    std::chrono::steady_clock::time_point started_{};
    double seconds_ = 0;
    bool stopped_ = false;
    std::string error_;
};

using Function = void (*)(State&);

// One registered function and its argument sets (one case each).
class Benchmark {
public:
    Benchmark(const char* name, Function function) : name_(name), function_(function) {}
    Benchmark* Arg(std::int64_t a) {
        args_.push_back({a});
        return this;
    }
    Benchmark* Args(std::initializer_list<std::int64_t> a) {
        args_.emplace_back(a);
        return this;
    }
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* Iterations(IterationCount n) {
        iterations_ = n;
        return this;
    }

    const std::string& Name() const { return name_; }
    Function Fn() const { return function_; }
    const std::vector<std::vector<std::int64_t>>& ArgSets() const { return args_; }
    TimeUnit TimeUnitOf() const { return unit_; }
    IterationCount FixedIterations() const { return iterations_; }

private:
    std::string name_;
    Function function_;
    std::vector<std::vector<std::int64_t>> args_;
    TimeUnit unit_ = kNanosecond;
    IterationCount iterations_ = 0;   // 0: grown until a run takes the minimum time
};

Benchmark* Register(const char* name, Function function);
int RunMain(int argc, char** argv);

}  // namespace benchmark

#define VARX_BENCH_JOIN2(a, b) a##b
#define VARX_BENCH_JOIN(a, b) VARX_BENCH_JOIN2(a, b)
#define BENCHMARK(fn) \
    static ::benchmark::Benchmark* VARX_BENCH_JOIN(varx_bench_registered_, __COUNTER__) __attribute__((unused)) = \
        ::benchmark::Register(#fn, fn)
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::RunMain(argc, argv); }

#endif
