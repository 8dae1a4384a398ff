#pragma once
// BenchReport: the figures a benchmark hands to outside tools, gathered in one JSON file,
//
//     {"figures": [{"name": "frame_ms_crew_48", "value": 1.9, "unit": "ms", "goal": "<= 4"}, ...]}
//
// Every benchmark executable adds its own figures; `make bench` (scripts/bench.sh) points
// CREWFALL_BENCH_REPORT at build/bench-report.json and starts it empty, so one run of every
// benchmark leaves one report. A figure whose name is already in the file replaces it; the rest
// is kept. Without the variable nothing is written (a benchmark run by hand stays side-effect
// free). Names are snake_case and say what and at which size ("draw_calls_crew_12"); `goal` reads
// as a comparison against the value ("<= 18", ">= 60"), or is empty when the figure only informs.
//
//     bench::ReportFigure("draw_calls_crew_12", calls, "draws/frame", "<= 36");
//
// The file is rewritten on each call, so a benchmark that stops early keeps what it reported.

#include <string>
#include <string_view>

namespace bench {

/// Adds or replaces one figure in the report named by CREWFALL_BENCH_REPORT (no-op without it).
/// A report that cannot be read as one is replaced, with a warning on stderr.
void ReportFigure(std::string_view name, double value, std::string_view unit,
                  std::string_view goal = {});

/// The report file in use, or "" when none is set.
std::string ReportPath();

}  // namespace bench
