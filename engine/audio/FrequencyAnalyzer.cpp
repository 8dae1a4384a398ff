/*
 * Computes magnitude spectra with one cached plan per bin count, holding the FFT configuration,
 * work buffers and window tables. The caller fills the buffer from SamplesFor, then passes Analyse
 * a spectrum of the same bin count, which leads back to that plan; there the samples are windowed,
 * transformed and scaled. Plans live as long as the analyzer, and their buffers are shared between
 * calls without a lock, so calls must not overlap.
 */
#include "engine/audio/FrequencyAnalyzer.h"

#include <kiss_fftr.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Must equal the number of FFTWindow values: it sizes the tables in each plan and bounds the index
// in Analyse.
constexpr int kWindowKinds = 6;

// The usual definitions over M points (symmetric forms, as analysis tools use them).
float WindowWeight(FFTWindow window, int n, int m) {
    // Runs from 0 at the first point to a full turn at the last, so both ends get the same weight.
    // The smallest m used here is 128, so the divisor is never 0.
    const double x = 2.0 * std::numbers::pi * n / double(m - 1);
    switch (window) {
        case FFTWindow::Rectangular:
            return 1.0f;
        case FFTWindow::Triangle:
            // The ends stay just above 0: with m = 128, n = 0 gives 1 - 63.5 / 64, about 0.008.
            return float(1.0 - std::abs((n - (m - 1) / 2.0) / (m / 2.0)));
        case FFTWindow::Hamming:
            return float(0.54 - 0.46 * std::cos(x));
        case FFTWindow::Hanning:
            return float(0.5 - 0.5 * std::cos(x));
        case FFTWindow::Blackman:
            return float(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case FFTWindow::BlackmanHarris:
            return float(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                         0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

}  // namespace

// Held by unique_ptr in plans_, so references and sample spans already given out stay valid when
// the vector grows.
struct FrequencyAnalyzer::Plan {
    size_t bins = 0;
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> samples;          // 2N, filled by the caller
    std::vector<kiss_fft_scalar> input;  // 2N, windowed
    std::vector<kiss_fft_cpx> output;    // N + 1
    // Window tables are made when a window is first used with this size.
    std::array<std::vector<float>, kWindowKinds> windows;
    std::array<double, kWindowKinds> windowSums{};

    ~Plan() {
        if (cfg) kiss_fftr_free(cfg);
    }
};

FrequencyAnalyzer::FrequencyAnalyzer() = default;
FrequencyAnalyzer::~FrequencyAnalyzer() = default;

bool FrequencyAnalyzer::IsValidBinCount(size_t bins) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. The
    // range test also keeps out 0, which would pass the bit test.
    return bins >= size_t(kMinBins) && bins <= size_t(kMaxBins) && (bins & (bins - 1)) == 0;
}

FrequencyAnalyzer::Plan& FrequencyAnalyzer::PlanFor(size_t bins) {
    if (!IsValidBinCount(bins))
        throw std::invalid_argument("spectrum size " + std::to_string(bins) +
                                    " (expected a power of two from 64 to 8192)");
    // A linear search is enough, as only eight sizes are valid.
    for (auto& plan : plans_)
        if (plan->bins == bins) return *plan;
    // Joins plans_ only once complete; if an allocation throws, the destructor frees what was
    // made.
    auto plan = std::make_unique<Plan>();
    plan->bins = bins;
    plan->cfg = kiss_fftr_alloc(int(2 * bins), 0, nullptr, nullptr);
    if (!plan->cfg) throw std::bad_alloc();
    plan->samples.assign(2 * bins, 0.0f);
    plan->input.assign(2 * bins, 0.0f);
    plan->output.assign(bins + 1, kiss_fft_cpx{0, 0});
    plans_.push_back(std::move(plan));
    return *plans_.back();
}

std::span<float> FrequencyAnalyzer::SamplesFor(size_t bins) {
    return PlanFor(bins).samples;
}

void FrequencyAnalyzer::Analyse(std::span<float> spectrum, FFTWindow window) {
    Plan& plan = PlanFor(spectrum.size());
    const int kind = int(window);
    if (kind < 0 || kind >= kWindowKinds)
        throw std::invalid_argument("FFT window " + std::to_string(kind) + " (expected 0 to 5)");
    const int m = int(2 * plan.bins);
    std::vector<float>& weights = plan.windows[size_t(kind)];
    // An empty table means this window is new to this size. Its sum is stored with it, as the
    // scaling below needs both to match.
    if (weights.empty()) {
        weights.resize(size_t(m));
        double sum = 0;
        for (int n = 0; n < m; ++n) sum += weights[size_t(n)] = WindowWeight(window, n, m);
        plan.windowSums[size_t(kind)] = sum;
    }
    // Writes to a separate buffer, so the same samples can be analysed again with another window.
    for (int n = 0; n < m; ++n)
        plan.input[size_t(n)] = plan.samples[size_t(n)] * weights[size_t(n)];
    kiss_fftr(plan.cfg, plan.input.data(), plan.output.data());
    // For the rectangular window and 1024 bins the sum is 2048; a full-scale sine centred on a bin
    // has magnitude 1024 there, which gives 0.5.
    const double scale = 1.0 / plan.windowSums[size_t(kind)];
    // The transform yields N + 1 values; the last, at the Nyquist frequency, is left out.
    for (size_t k = 0; k < plan.bins; ++k) {
        const double re = plan.output[k].r, im = plan.output[k].i;
        spectrum[k] = float(std::sqrt(re * re + im * im) * scale);
    }
}

}  // namespace engine
