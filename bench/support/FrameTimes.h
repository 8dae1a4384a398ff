#pragma once
// FrameTimes: per-frame durations of a scenario run and their spread — the median says what a
// frame costs, the tail (95th percentile, maximum) shows stalls that an average would hide.
//
//     bench::FrameTimes t;
//     for (...) { auto s = now(); engine.Tick(); t.Add(ms since s); }
//     t.Percentile(50), t.Percentile(95), t.Max()

#include <cstddef>
#include <vector>

namespace bench {

class FrameTimes {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    /// The value below which `p` percent of the frames fall (nearest rank); 0 without frames.
    double Percentile(double p) const;
    double Min() const;
    double Max() const;
    std::size_t count() const { return samples_.size(); }

private:
    std::vector<double> samples_;
};

}  // namespace bench
