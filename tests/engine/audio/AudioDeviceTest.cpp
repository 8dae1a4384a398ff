#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// SDL picks its audio back end from SDL_AUDIODRIVER; the variable is restored afterwards.
class AudioDriverVariable {
public:
    explicit AudioDriverVariable(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverVariable() {
        if (hadOld_)
            ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(AudioDevice, WithoutAnSdlDeviceTheNullDeviceKeepsMixing) {
    AudioDriverVariable driver("no-such-driver");
    audiotest::AudioEngine audio;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = audio.Constant("tone", 0.5f, 48000);
    source->Play();
    std::string why;
    EXPECT_FALSE(AudioSystem::Current().OpenSdlDevice(why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(AudioSystem::Current().device().name(), "null");
    audio.engine().Tick();
    EXPECT_FLOAT_EQ(audio.Output(1)[0], 0.5f);
}

// SDL's dummy driver runs a real callback thread without sound hardware: the voices carry over to
// the SDL device and back, with the main thread and the callback sharing the mixer.
TEST(AudioDevice, VoicesCarryOverToTheSdlDeviceAndBack) {
    AudioDriverVariable driver("dummy");
    audiotest::AudioEngine audio;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip = audio.Constant("tone", 0.5f, 48000);
    source->Play();
    std::string why;
    if (!AudioSystem::Current().OpenSdlDevice(why)) GTEST_SKIP() << why;
    EXPECT_EQ(AudioSystem::Current().device().name(), "sdl");
    audio.engine().RunFrames(3);
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::Current().UseNullDevice();
    audio.engine().Tick();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(audio.Output(1)[0], 0.5f);
}

}  // namespace
}  // namespace engine
