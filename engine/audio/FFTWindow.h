#pragma once
// FFTWindow: the window applied to the samples before a spectrum is taken. The numbers are part of
// the API (settings store them): 0 to 5 in this order.

namespace engine {

enum class FFTWindow {
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5,
};

}  // namespace engine
