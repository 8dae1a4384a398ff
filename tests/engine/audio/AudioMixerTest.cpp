// The mixer on its own: what it writes and what its history keeps, across the history's end and
// through silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

TEST(AudioMixer, TheHistoryKeepsTheLastMixedFramesAcrossItsEndAndThroughSilence) {
    AudioMixer mixer;
    auto ramp = std::make_shared<ClipSamples>();
    ramp->channels = 2;
    // Left rises, right falls: every frame is told apart, and no sum reaches the clip limit.
    for (int f = 0; f < 40000; ++f) {
        ramp->interleaved.push_back(float(f) / 50000.0f);
        ramp->interleaved.push_back(-float(f) / 50000.0f);
    }
    const AudioMixer::Handle voice = mixer.Start(ramp, VoiceParams{});
    std::vector<float> out(2 * 7001), mixed;
    // Chunks of uneven sizes, the ring wrapping in the middle of one.
    for (const int frames : {7001, 5000, 6999, 3000}) {
        mixer.Mix(out, frames);
        mixed.insert(mixed.end(), out.begin(), out.begin() + 2 * frames);
    }
    mixer.SetMasterVolume(0.5f);
    mixer.Stop(voice);
    mixer.Collect();
    for (int i = 0; i < 2; ++i) {
        mixer.Mix(out, 1000);  // no voice: silence
        mixed.insert(mixed.end(), out.begin(), out.begin() + 2000);
    }
    EXPECT_EQ(mixer.framesMixed(), 24000);
    EXPECT_EQ(mixer.activeVoices(), 0);
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float> history(AudioMixer::kHistoryFrames);
        mixer.CopyHistory(channel, history);
        const size_t first = mixed.size() / 2 - history.size();
        for (size_t k = 0; k < history.size(); ++k)
            ASSERT_EQ(history[k], mixed[2 * (first + k) + size_t(channel)])
                << "channel " << channel << ", frame " << first + k;
    }
    EXPECT_EQ(mixed[2 * 21999], 21999 / 50000.0f) << "the last frame of the ramp";
    EXPECT_EQ(mixed[2 * 22000], 0.0f) << "silence after it";
}

// A silence moved over without being written (what a device playing nowhere does) leaves the mixer
// as mixing it would: the same frame count and history, before and after sound comes back.
TEST(AudioMixer, ASilenceMovedOverLeavesWhatMixingItWould) {
    auto ramp = std::make_shared<ClipSamples>();
    ramp->channels = 2;
    for (int f = 0; f < 5000; ++f) {
        ramp->interleaved.push_back(float(f + 1) / 8000.0f);
        ramp->interleaved.push_back(-float(f + 1) / 8000.0f);
    }
    AudioMixer mixed, moved;
    std::vector<float> out(2 * 4000);
    for (AudioMixer* m : {&mixed, &moved}) {
        m->Start(ramp, VoiceParams{});
        m->Mix(out, 3000);
        m->SetPaused(true);
        EXPECT_FALSE(m->audible());
        m->SetPaused(false);
        EXPECT_TRUE(m->audible());
    }
    // Longer than the history, in steps that end anywhere in its ring; the voice pauses meanwhile.
    const int silence = 2 * AudioMixer::kHistoryFrames + 517;
    for (AudioMixer* m : {&mixed, &moved}) m->SetPaused(true);
    for (int done = 0; done < silence;) {
        const int step = std::min(silence - done, 1499);
        mixed.Mix(out, step);
        moved.Advance(step);
        done += step;
    }
    for (AudioMixer* m : {&mixed, &moved}) {
        m->SetPaused(false);
        m->Mix(out, 700);  // the ramp goes on where it stopped
    }
    EXPECT_EQ(moved.framesMixed(), mixed.framesMixed());
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float> a(AudioMixer::kHistoryFrames), b(AudioMixer::kHistoryFrames);
        mixed.CopyHistory(channel, a);
        moved.CopyHistory(channel, b);
        EXPECT_EQ(a, b) << "channel " << channel;
        EXPECT_EQ(b.back(), (channel == 0 ? 1 : -1) * 3700 / 8000.0f);
        EXPECT_EQ(b[b.size() - 701], 0.0f);
    }
}

}  // namespace
}  // namespace engine
