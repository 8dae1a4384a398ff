#pragma once
// FrequencyAnalyzer: magnitude spectra of the mixed output through kissfft's real FFT.
//
// N bins are computed from the last 2N samples, so the bins cover 0 Hz up to just below the
// Nyquist frequency: bin k is centred on k * 48000 / (2N) Hz (with N = 1024, 23.4 Hz per bin).
// Magnitudes are |X(k)| divided by the sum of the window's weights: a full-scale sine centred on a
// bin reads 0.5 there with every window (the window only changes how far it leaks into
// neighbouring bins), and a constant offset c reads c in bin 0.
//
// N is a power of two from 64 to 8192. The FFT plan, the window tables and the work buffers for a
// size are made on the first call with that size and reused after, so steady use allocates
// nothing.

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/FFTWindow.h"

namespace engine {

class FrequencyAnalyzer {
public:
    static constexpr int kMinBins = 64;
    static constexpr int kMaxBins = 8192;

    FrequencyAnalyzer();
    ~FrequencyAnalyzer();
    FrequencyAnalyzer(const FrequencyAnalyzer&) = delete;
    FrequencyAnalyzer& operator=(const FrequencyAnalyzer&) = delete;

    /// True for the bin counts Analyse accepts.
    static bool IsValidBinCount(size_t bins);

    /// The work buffer for 2 * `bins` samples (oldest first), to be filled before Analyse. Throws
    /// std::invalid_argument for a bin count that IsValidBinCount refuses.
    std::span<float> SamplesFor(size_t bins);
    /// The spectrum of the samples last written to SamplesFor(spectrum.size()) into `spectrum`.
    void Analyse(std::span<float> spectrum, FFTWindow window);

private:
    struct Plan;
    Plan& PlanFor(size_t bins);

    std::vector<std::unique_ptr<Plan>> plans_;
};

}  // namespace engine
