/*
 * Keeps samples in arrival order; percentiles sort a copy on each call.
 */
#include "bench/support/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace bench {

double FrameTimes::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Ten samples at p = 75 give 7.5, rounded up to rank 8, index 7; p = 0 gives rank 0, raised to
    // 1 below.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size()));
    return sorted[size_t(std::max(1.0, rank)) - 1];
}

double FrameTimes::Min() const {
    return samples_.empty() ? 0 : *std::min_element(samples_.begin(), samples_.end());
}

double FrameTimes::Max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

}  // namespace bench
