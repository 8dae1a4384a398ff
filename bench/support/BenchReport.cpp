/*
 * Each call reads the whole report back, replaces or appends one figure in memory and rewrites the
 * file, so nothing is held between calls.
 */
#include "bench/support/BenchReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bench {

std::string ReportPath() {
    const char* path = std::getenv("CREWFALL_BENCH_REPORT");
    return path ? std::string(path) : std::string();
}

void ReportFigure(std::string_view name, double value, std::string_view unit,
                  std::string_view goal) {
    const std::string path = ReportPath();
    if (path.empty()) return;
    nlohmann::json report = {{"figures", nlohmann::json::array()}};
    if (std::ifstream in(path); in) {
        // With exceptions turned off, malformed or empty text gives a discarded value, which fails
        // the is_object() test and so takes the same path as a report of the wrong shape.
        nlohmann::json read = nlohmann::json::parse(in, nullptr, false);
        if (read.is_object() && read.contains("figures") && read["figures"].is_array())
            report = std::move(read);
        else
            std::fprintf(stderr, "bench report %s is not a report; starting it afresh\n",
                         path.c_str());
    }
    // JSON has no NaN or infinity: a value that is not finite is stored as null.
    nlohmann::json figure = {{"name", name},
                             {"value", std::isfinite(value) ? nlohmann::json(value) : nullptr},
                             {"unit", unit},
                             {"goal", goal}};
    auto& figures = report["figures"];
    bool replaced = false;
    for (auto& f : figures) {
        if (f.is_object() && f.value("name", "") == name) {
            // Copied, not moved, since the loop runs on and a second entry of the same name needs
            // the figure too.
            f = figure;
            replaced = true;
        }
    }
    if (!replaced) figures.push_back(std::move(figure));
    std::ofstream out(path, std::ios::trunc);
    out << report.dump(2) << '\n';
    if (!out) std::fprintf(stderr, "bench report %s cannot be written\n", path.c_str());
}

}  // namespace bench
