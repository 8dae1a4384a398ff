#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

double Decibels(double rms) {
    return 20 * std::log10(rms);
}

// A full-scale 1500 Hz sine, looping: 1500 Hz is a whole number of cycles in every power-of-two
// block of 32 samples or more at 48 kHz, so it sits exactly on a bin centre of every spectrum size
// (bin 1500 / (24000 / N)) and its rms over any such block is exactly 1/sqrt(2).
class AudioAnalysisTest : public ::testing::Test {
protected:
    AudioAnalysisTest() {
        source_ = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source_->playOnAwake = false;
        source_->loop = true;
        source_->clip = audio_.Sine("sine1500", 1500, 48000);
    }

    // Enough frames to fill the whole output history with the sine.
    void PlayAndSettle() {
        source_->Play();
        audio_.engine().RunFrames(30);
    }

    audiotest::AudioEngine audio_;
    AudioSource* source_;
};

TEST_F(AudioAnalysisTest, FullScaleSineReadsMinusThreeDecibelsOnBothChannels) {
    EXPECT_EQ(Rms(audio_.Output(512)), 0.0);  // silence before anything plays
    PlayAndSettle();
    for (int channel : {0, 1}) {
        const double db = Decibels(Rms(audio_.Output(512, channel)));
        EXPECT_NEAR(db, -3.0103, 0.005) << "channel " << channel;
    }
    // The listener's volume scales the whole output: half amplitude is 6 dB lower.
    AudioListener::SetVolume(0.5f);
    audio_.engine().Tick();
    EXPECT_NEAR(Decibels(Rms(audio_.Output(512))), -3.0103 - 6.0206, 0.005);
}

TEST_F(AudioAnalysisTest, ListenerPauseSilencesTheOutputAndResumesWhereItWas) {
    PlayAndSettle();
    const float before = source_->time();
    AudioListener::SetPause(true);
    audio_.engine().RunFrames(2);
    EXPECT_EQ(Rms(audio_.Output(800)), 0.0);
    EXPECT_FLOAT_EQ(source_->time(), before);
    AudioListener::SetPause(false);
    audio_.engine().RunFrames(2);
    EXPECT_NEAR(Decibels(Rms(audio_.Output(512))), -3.0103, 0.005);
}

struct SpectrumCase {
    int bins;
    FFTWindow window;
};

std::string SpectrumCaseName(const ::testing::TestParamInfo<SpectrumCase>& info) {
    static const char* const kWindows[] = {"Rectangular", "Triangle", "Hamming",
                                           "Hanning",     "Blackman", "BlackmanHarris"};
    return kWindows[int(info.param.window)] + std::to_string(info.param.bins);
}

class SpectrumPeakTest : public AudioAnalysisTest,
                         public ::testing::WithParamInterface<SpectrumCase> {};

TEST_P(SpectrumPeakTest, SinePeaksInItsBinAtHalfScale) {
    const auto [bins, window] = GetParam();
    PlayAndSettle();
    std::vector<float> spectrum(static_cast<size_t>(bins));
    AudioListener::GetSpectrumData(spectrum, 0, window);
    const int expectedBin = 1500 * bins / 24000;
    const auto peak = std::max_element(spectrum.begin(), spectrum.end());
    EXPECT_EQ(peak - spectrum.begin(), expectedBin);
    EXPECT_NEAR(*peak, 0.5f, 0.005f);
    // Far from the tone every window leaves next to nothing (no window leaks 40 bins away).
    for (int k = 0; k < bins; ++k) {
        if (std::abs(k - expectedBin) > 40) {
            ASSERT_LT(spectrum[size_t(k)], 1e-3f) << "bin " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsAndSizes, SpectrumPeakTest,
                         ::testing::Values(SpectrumCase{1024, FFTWindow::Rectangular},
                                           SpectrumCase{1024, FFTWindow::Triangle},
                                           SpectrumCase{1024, FFTWindow::Hamming},
                                           SpectrumCase{1024, FFTWindow::Hanning},
                                           SpectrumCase{1024, FFTWindow::Blackman},
                                           SpectrumCase{1024, FFTWindow::BlackmanHarris},
                                           SpectrumCase{64, FFTWindow::Blackman},
                                           SpectrumCase{512, FFTWindow::Blackman},
                                           SpectrumCase{8192, FFTWindow::Hanning}),
                         SpectrumCaseName);

TEST_F(AudioAnalysisTest, WindowsDifferInLeakageBesideThePeak) {
    // A tone between two bins: the rectangular window smears it widely, Blackman-Harris hardly.
    source_->clip = audio_.Sine("offbin", 1500 + 11.71875, 48000);  // half a bin of N = 1024
    PlayAndSettle();
    std::vector<float> rect(1024), harris(1024);
    AudioListener::GetSpectrumData(rect, 0, FFTWindow::Rectangular);
    AudioListener::GetSpectrumData(harris, 0, FFTWindow::BlackmanHarris);
    EXPECT_GT(rect[80], 10 * harris[80]);
}

TEST_F(AudioAnalysisTest, RefusesSizesChannelsAndWindowsOutsideTheRange) {
    std::vector<float> buffer(100);
    EXPECT_THROW(AudioListener::GetSpectrumData(buffer, 0, FFTWindow::Blackman),
                 std::invalid_argument);  // not a power of two
    buffer.resize(32);
    EXPECT_THROW(AudioListener::GetSpectrumData(buffer, 0, FFTWindow::Blackman),
                 std::invalid_argument);  // below 64
    buffer.resize(16384);
    EXPECT_THROW(AudioListener::GetSpectrumData(buffer, 0, FFTWindow::Blackman),
                 std::invalid_argument);  // above 8192
    EXPECT_NO_THROW(AudioListener::GetOutputData(buffer, 1));
    buffer.resize(16385);
    EXPECT_THROW(AudioListener::GetOutputData(buffer, 0), std::invalid_argument);
    buffer.resize(64);
    EXPECT_THROW(AudioListener::GetOutputData(buffer, 2), std::invalid_argument);
    EXPECT_THROW(AudioListener::GetSpectrumData(buffer, -1, FFTWindow::Blackman),
                 std::invalid_argument);
    EXPECT_THROW(AudioListener::GetSpectrumData(buffer, 0, FFTWindow(6)), std::invalid_argument);
}

}  // namespace
}  // namespace engine
