// The runner of the small benchmark harness (benchmark/benchmark.h says what it
// measures). Flags, as Google Benchmark's: --benchmark_filter=REGEX,
// --benchmark_repetitions=N (5), --benchmark_min_time=SECONDS (0.2),
// --benchmark_out=FILE (JSON); the other --benchmark_ flags are accepted and
// ignored.
#include "benchmark/benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace benchmark {
namespace {

// A function-local static is built at the first call, so the static initialisers that BENCHMARK
// expands to can register from other source files whatever order those files are initialised in.
std::vector<Benchmark*>& Registry() {
    static std::vector<Benchmark*> all;
    return all;
}

// RunCase multiplies seconds by this factor. The return after the switch answers for a value
// outside the enumerators, as nanoseconds, and UnitName falls back the same way.
double UnitsPerSecond(TimeUnit unit) {
    switch (unit) {
    case kNanosecond: return 1e9;
    case kMicrosecond: return 1e6;
    case kMillisecond: return 1e3;
    case kSecond: return 1;
    }
    return 1e9;
}

const char* UnitName(TimeUnit unit) {
    switch (unit) {
    case kNanosecond: return "ns";
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    case kSecond: return "s";
    }
    return "ns";
}

struct Options {
    std::string filter = ".*";
    int repetitions = 5;
    double minTime = 0.2;
    std::string out;
};

// The '=' must follow the name at once, so "--benchmark_out_format=json" is not taken for
// "--benchmark_out". On false, value is left as it was.
bool Flag(const char* arg, const char* name, std::string& value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    value = arg + n + 1;
    return true;
}

// One case's result: the time of an iteration in each repetition (in the case's
// unit), or the error it stopped with.
struct Result {
    std::string name;
    TimeUnit unit;
    // Stays 0 when the case stops with an error before its first repetition is complete.
    IterationCount iterations = 0;
    // Empty only when the first repetition was never reached; WriteJson relies on this.
    std::vector<double> times;
    // Overwritten by each run, so the last run's counters are the ones reported.
    std::map<std::string, double> counters;
    std::string error;
};

// The name the filter is matched against: arguments 10000 and 1000 of BM_FindAllDeparted give
// "BM_FindAllDeparted/10000/1000".
std::string CaseName(const Benchmark& b, const std::vector<std::int64_t>& args) {
    std::string name = b.Name();
    for (std::int64_t a : args) name += "/" + std::to_string(a);
    return name;
}

Result RunCase(const Benchmark& b, const std::vector<std::int64_t>& args, const Options& options) {
    Result result{CaseName(b, args), b.TimeUnitOf(), 0, {}, {}, {}};
    const double scale = UnitsPerSecond(b.TimeUnitOf());
    // Calls the whole function with a fresh State, so a case's setup is repeated for every run,
    // though only its loop is timed. False means that the case reported an error, which is then in
    // result.
    auto once = [&](IterationCount n, double& seconds) {
        State state(args, n);
        b.Fn()(state);
        seconds = state.Seconds();
        result.counters = state.counters;
        if (!state.Error().empty()) result.error = state.Error();
        return result.error.empty();
    };
    IterationCount n = b.FixedIterations();
    double seconds = 0;
    if (n == 0) {
        // Grown as Google Benchmark grows it; the run that reaches the minimum
        // time is the first repetition.
        for (n = 1;; ) {
            if (!once(n, seconds)) return result;
            // The cap of 1000000000 also ends the search for a body too short to ever reach the
            // minimum time.
            if (seconds >= options.minTime || n >= 1000000000) break;
            // Up to a tenth of the minimum time the measurement is too rough to extrapolate from,
            // so n grows tenfold; above that it aims at 1.4 times the minimum. With 0.2 s wanted
            // and 1 ms an iteration, n goes 1, 10, 100; that last run takes 0.1 s, so the factor
            // is 0.28 / 0.1 = 2.8 and about 280 iterations end the search.
            const double multiplier =
                seconds / options.minTime > 0.1 ? options.minTime * 1.4 / std::max(seconds, 1e-9) : 10.0;
            n = std::max<IterationCount>(static_cast<IterationCount>(std::ceil(n * multiplier)), n + 1);
            n = std::min<IterationCount>(n, 1000000000);
        }
    } else if (!once(n, seconds)) {
        return result;
    }
    result.iterations = n;
    // For example, 0.28 s over 280 iterations in microseconds is 0.28 * 1e6 / 280 = 1000.
    result.times.push_back(seconds * scale / static_cast<double>(n));
    while (static_cast<int>(result.times.size()) < options.repetitions) {
        if (!once(n, seconds)) return result;
        result.times.push_back(seconds * scale / static_cast<double>(n));
    }
    return result;
}

struct Aggregates {
    double median, mean, stddev, min, max;
};

// Takes a copy because it sorts. The vector must not be empty: the median, front() and back() all
// read elements. For 1, 2, 3, 4 the median is (2 + 3) / 2 = 2.5 and the deviation is sqrt(5 / 3),
// about 1.29.
Aggregates Aggregate(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    Aggregates a{};
    a.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    for (double x : v) a.mean += x;
    a.mean /= static_cast<double>(n);
    for (double x : v) a.stddev += (x - a.mean) * (x - a.mean);
    a.stddev = n > 1 ? std::sqrt(a.stddev / static_cast<double>(n - 1)) : 0;   // the sample's, as Google Benchmark's
    a.min = v.front();
    a.max = v.back();
    return a;
}

// Quotes included: a"b becomes "a\"b". Bytes other than the quote and the backslash go out
// unchanged.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void WriteJson(std::FILE* f, const std::vector<Result>& results) {
    std::fprintf(f, "{\n  \"context\": {\"library\": \"varx bench harness\"},\n  \"benchmarks\": [");
    // Written before each entry and changed to a comma after the first, so no comma trails the
    // last one and an empty list still gives a valid array.
    const char* separator = "\n";
    auto entry = [&](const Result& r, const std::string& name, const char* runType, const char* aggregate,
                     double time) {
        std::fprintf(f, "%s    {\"name\": %s, \"run_name\": %s, \"run_type\": \"%s\",", separator,
                     JsonString(name).c_str(), JsonString(r.name).c_str(), runType);
        if (aggregate != nullptr) std::fprintf(f, " \"aggregate_name\": \"%s\",", aggregate);
        // Only wall-clock time is measured, so the same figure fills both real_time and cpu_time.
        std::fprintf(f, " \"repetitions\": %zu, \"iterations\": %lld, \"real_time\": %.9g, \"cpu_time\": %.9g,"
                        " \"time_unit\": \"%s\"",
                     r.times.size(), static_cast<long long>(r.iterations), time, time, UnitName(r.unit));
        for (const auto& [counter, value] : r.counters)
            std::fprintf(f, ", %s: %.9g", JsonString(counter).c_str(), value);
        if (!r.error.empty())
            std::fprintf(f, ", \"error_occurred\": true, \"error_message\": %s", JsonString(r.error).c_str());
        std::fprintf(f, "}");
        separator = ",\n";
    };
    for (const Result& r : results) {
        // Without times there is nothing to aggregate; a single entry with time 0 carries the
        // error.
        if (r.times.empty()) {
            entry(r, r.name, "iteration", nullptr, 0);
            continue;
        }
        for (double t : r.times) entry(r, r.name, "iteration", nullptr, t);
        const Aggregates a = Aggregate(r.times);
        // The suffix goes on the name alone; run_name stays the plain case name, which ties the
        // aggregates to their repetitions.
        entry(r, r.name + "_mean", "aggregate", "mean", a.mean);
        entry(r, r.name + "_median", "aggregate", "median", a.median);
        entry(r, r.name + "_stddev", "aggregate", "stddev", a.stddev);
    }
    std::fprintf(f, "\n  ]\n}\n");
}

}  // namespace

Benchmark* Register(const char* name, Function function) {
    // The registry holds pointers, so the one returned for chaining ->Arg() and the like stays
    // valid when the vector grows. The objects live until the process ends.
    Registry().push_back(new Benchmark(name, function));
    return Registry().back();
}

int RunMain(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (Flag(argv[i], "--benchmark_filter", value)) {
            options.filter = value;
        } else if (Flag(argv[i], "--benchmark_repetitions", value)) {
            // atoi gives 0 for text that is no number; the floor of 1 keeps at least one
            // repetition.
            options.repetitions = std::max(1, std::atoi(value.c_str()));
        } else if (Flag(argv[i], "--benchmark_min_time", value)) {
            // With 0, the first run of one iteration already meets the minimum, so n stays 1.
            options.minTime = std::atof(value.c_str());
        } else if (Flag(argv[i], "--benchmark_out", value)) {
            options.out = value;
        } else if (std::strncmp(argv[i], "--benchmark_", 12) != 0) {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    std::regex filter;
    try {
        filter = std::regex(options.filter);
    } catch (const std::regex_error&) {
        std::fprintf(stderr, "%s: bad filter %s\n", argv[0], options.filter.c_str());
        return 2;
    }

    // Opened first: a case may change the working directory (BM_Refresh does).
    std::FILE* out = nullptr;
    if (!options.out.empty() && (out = std::fopen(options.out.c_str(), "w")) == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], options.out.c_str());
        return 1;
    }

    std::printf("%-34s %14s %14s %14s %12s\n", "Benchmark", "Median", "Stddev", "Min .. max", "Iterations");
    std::vector<Result> results;
    for (const Benchmark* b : Registry()) {
        std::vector<std::vector<std::int64_t>> sets = b->ArgSets();
        // A case registered without arguments still runs once, with an empty set and no suffix to
        // its name.
        if (sets.empty()) sets.emplace_back();
        for (const auto& args : sets) {
            // A search, not a full match: "BM_Get/100" also selects BM_Get/10000 and
            // BM_Get/100000, while "BM_Get/100$" selects the one case.
            if (!std::regex_search(CaseName(*b, args), filter)) continue;
            results.push_back(RunCase(*b, args, options));
            // Valid only until the next push_back, which may move the results.
            const Result& r = results.back();
            if (!r.error.empty()) {
                std::printf("%-34s ERROR: %s\n", r.name.c_str(), r.error.c_str());
            } else {
                const Aggregates a = Aggregate(r.times);
                char range[64];
                std::snprintf(range, sizeof range, "%.3g .. %.3g", a.min, a.max);
                std::printf("%-34s %11.4g %-2s %11.3g %-2s %14s %12lld\n", r.name.c_str(), a.median, UnitName(r.unit),
                            a.stddev, UnitName(r.unit), range, static_cast<long long>(r.iterations));
            }
            // Shows each case as it finishes, even when the output goes to a pipe or a file.
            std::fflush(stdout);
        }
    }
    if (out != nullptr) {
        // The JSON is written in one go after the last case, so until then the file stays empty.
        WriteJson(out, results);
        std::fclose(out);
    }
    // Errors reported by cases do not change the exit status; 1 and 2 are for an output file that
    // cannot be opened and for bad arguments.
    return 0;
}

}  // namespace benchmark
