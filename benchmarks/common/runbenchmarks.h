// SPDX-License-Identifier: MIT
#pragma once

// The main() of every benchmark executable: runs the benchmarks the command
// line selects and answers 1 when one of them reported an error, a window
// that did not end up showing the expected text for instance, so that the
// smoke tests fail on a benchmark that no longer measures what it says.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

namespace ombrafot::bench {

class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    ErrorCountingReporter() : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.error_occurred) {
                ++errors;
            }
        }
        benchmark::ConsoleReporter::ReportRuns(reports);
    }

    int errors = 0;
};

inline int RunBenchmarks(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errors == 0 ? 0 : 1;
}

}  // namespace ombrafot::bench
