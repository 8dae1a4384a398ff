#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Constant clips: the mixed output of constants is their weighted sum, exactly, so each check
// reads one sample.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        object_ = GameObject::Create("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->playOnAwake = false;
    }

    float Latest(int channel = 0) { return audio_.Output(1, channel)[0]; }
    void Frames(int n) { audio_.engine().RunFrames(n); }

    audiotest::AudioEngine audio_;
    GameObject* object_;
    AudioSource* source_;
};

TEST_F(AudioSourceTest, NullDeviceMixesExactlyTheSamplesEachFrameCovers) {
    source_->clip = audio_.Constant("long", 0.5f, 48000 * 4);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    Frames(90);  // 1.5 s at 60 frames a second = 72000 samples, no drift
    EXPECT_FLOAT_EQ(source_->time(), 1.5f);
    EXPECT_FLOAT_EQ(Latest(0), 0.5f);
    EXPECT_FLOAT_EQ(Latest(1), 0.5f);  // a mono clip sounds on both channels
}

TEST_F(AudioSourceTest, OneShotsMixOverTheMainClipAndEndOnTheirOwn) {
    source_->clip = audio_.Constant("bed", 0.25f, 48000);
    source_->loop = true;
    source_->volume = 0.5f;
    source_->Play();
    AudioClip* blip = audio_.Constant("blip", 0.5f, 1600);  // two frames long
    source_->PlayOneShot(blip, 0.5f);
    source_->PlayOneShot(blip);
    Frames(1);
    // volume × (0.25 + 0.5 × 0.5 + 0.5) = 0.5
    EXPECT_FLOAT_EQ(Latest(), 0.5f);
    EXPECT_EQ(audio_.engine().GetSystem<AudioSystem>()->activeVoices(), 3);
    Frames(2);
    EXPECT_FLOAT_EQ(Latest(), 0.125f);  // the one-shots are over, the bed goes on
    EXPECT_EQ(audio_.engine().GetSystem<AudioSystem>()->activeVoices(), 1);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndAPlainOneEnds) {
    // A ramp of 1000 samples: after 1600 samples a looping voice is 600 samples into its second
    // pass.
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[size_t(i)] = float(i) / 1000.0f;
    source_->clip = audio_.Clip("ramp", ramp);
    source_->loop = true;
    source_->Play();
    Frames(2);
    EXPECT_NEAR(source_->time(), 600.0f / 48000.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Latest(), 599.0f / 1000.0f);
    EXPECT_TRUE(source_->isPlaying());

    source_->loop = false;  // takes effect at the end of this frame; it ends in the next pass
    Frames(1);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(Latest(), 0.0f);
    EXPECT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, StopSilencesEverythingAndPlayStartsAgainFromTheTop) {
    source_->clip = audio_.Constant("tone", 0.5f, 48000);
    source_->Play();
    source_->PlayOneShot(audio_.Constant("shot", 0.25f, 48000));
    Frames(10);
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
    Frames(1);
    EXPECT_EQ(Latest(), 0.0f);
    EXPECT_EQ(audio_.engine().GetSystem<AudioSystem>()->activeVoices(), 0);
    source_->Play();
    Frames(1);
    EXPECT_NEAR(source_->time(), 800.0f / 48000.0f, 1e-6f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumes) {
    source_->clip = audio_.Constant("tone", 0.5f, 48000);
    source_->Play();
    Frames(6);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    Frames(6);
    EXPECT_EQ(Latest(), 0.0f);
    EXPECT_FLOAT_EQ(source_->time(), 0.1f);
    source_->Play();
    Frames(6);
    EXPECT_FLOAT_EQ(source_->time(), 0.2f);
}

TEST_F(AudioSourceTest, MuteVolumeAndPitchFollowTheFieldsEachFrame) {
    source_->clip = audio_.Constant("tone", 0.5f, 48000);
    source_->loop = true;
    source_->Play();
    source_->mute = true;
    Frames(1);
    EXPECT_EQ(Latest(), 0.0f);
    EXPECT_TRUE(source_->isPlaying());  // muted, not stopped
    source_->mute = false;
    source_->volume = 2.0f;  // clamped to full volume
    Frames(1);
    EXPECT_FLOAT_EQ(Latest(), 0.5f);
    const float before = source_->time();
    source_->pitch = 2.0f;
    Frames(1);
    EXPECT_NEAR(source_->time() - before, 2 * 800.0f / 48000.0f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEnableAndDisablingStops) {
    object_->SetActive(false);
    source_->clip = audio_.Constant("tone", 0.5f, 48000);
    source_->playOnAwake = true;
    object_->SetActive(true);
    EXPECT_TRUE(source_->isPlaying());
    source_->SetEnabled(false);
    EXPECT_FALSE(source_->isPlaying());
    Frames(1);
    EXPECT_EQ(Latest(), 0.0f);
    source_->Play();  // refused: the source is disabled
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, SetTimeBeforePlayChoosesTheStart) {
    source_->clip = audio_.Constant("tone", 0.5f, 48000);
    source_->SetTime(0.5f);
    source_->Play();
    Frames(3);
    EXPECT_FLOAT_EQ(source_->time(), 0.55f);
    source_->SetTime(5.0f);  // clamped to the clip: it ends within the frame
    Frames(1);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, AClipFreedWhileItSoundsKeepsItsDataUntilTheVoiceEnds) {
    auto clip = AudioClip::Create("transient", std::vector<float>(48000, 0.5f), 1, 48000);
    source_->PlayOneShot(clip.get());
    clip.reset();
    Frames(1);
    EXPECT_FLOAT_EQ(Latest(), 0.5f);
}

}  // namespace
}  // namespace engine
