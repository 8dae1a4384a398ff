/*
 * Builds small WAV files in memory, puts them in a scratch content folder and loads them through
 * the engine's asset system, then checks the decoded clip or the error that comes back. MakeWav
 * turns a WavShape into bytes and Load writes them and returns the clip, while the broken-file
 * test writes its bytes itself because some are no WAV at all. The file has to be on disk before
 * the load. The last test builds clips straight from samples and needs neither folder nor engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Prefab.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// WAV files are written byte by byte here, so each broken case differs from a good file in
// exactly the one thing it tests.
struct WavShape {
    std::uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t subFormat = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    std::int32_t blockAlign = -1;  // -1: the right value
    std::vector<float> samples;
    bool withFormat = true;
    bool withData = true;
    std::int64_t dataSizeDelta = 0;  // lie about the data chunk's size
    bool extraChunkBeforeFormat = true;
};

void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

std::string MakeWav(const WavShape& s) {
    std::string body;
    if (s.extraChunkBeforeFormat) {  // odd-sized, so the reader must honour the pad byte
        body += "LIST";
        // The size counts the three letters but not the pad byte, so the chunk takes 8 + 3 + 1 =
        // 12 bytes and the next one starts at an even offset.
        Put32(body, 3);
        body += "abc";
        body += '\0';
    }
    if (s.withFormat) {
        const bool ext = s.format == 0xFFFE;
        body += "fmt ";
        // The extensible form adds 24 bytes to the basic 16: the two-byte length field and the 22
        // bytes it announces.
        Put32(body, ext ? 40 : 16);
        Put16(body, s.format);
        Put16(body, s.channels);
        Put32(body, s.rate);
        // Bytes in one frame: 2 for 16-bit mono, 8 for 32-bit stereo. An override also flows into
        // the byte rate below, so the two fields agree even when the value is wrong.
        const std::uint16_t align = s.blockAlign >= 0 ? std::uint16_t(s.blockAlign)
                                                      : std::uint16_t(s.channels * s.bits / 8);
        Put32(body, s.rate * align);
        Put16(body, align);
        Put16(body, s.bits);
        if (ext) {
            Put16(body, 22);
            Put16(body, s.bits);
            Put32(body, s.channels == 2 ? 3 : 4);
            Put16(body, s.subFormat);
            // The explicit length is needed because the literal starts with a zero byte; without
            // it the string would come out empty.
            body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
    }
    if (s.withData) {
        std::string data;
        for (float v : s.samples) {
            if (s.bits == 16) {
                // 1.0 becomes 32767 and -1.0 becomes -32767. The cast through a signed type keeps
                // the two's complement bits of negative samples.
                Put16(data, std::uint16_t(std::int16_t(std::lround(v * 32767.0f))));
            } else if (s.bits == 32) {
                std::uint32_t raw;
                // 32-bit samples are stored as raw float bits whatever format says; in the pcm32
                // case it is the header that calls them PCM.
                std::memcpy(&raw, &v, 4);
                Put32(data, raw);
            } else {
                // 8-bit WAV samples are unsigned with silence at 128: 0.1 gives 13 + 128 = 141.
                data += char(std::lround(v * 127.0f) + 128);
            }
        }
        body += "data";
        Put32(body, std::uint32_t(std::int64_t(data.size()) + s.dataSizeDelta));
        body += data;
    }
    std::string file = "RIFF";
    // The RIFF size covers the WAVE tag and the chunks, not the 8 bytes of RIFF and the size
    // itself.
    Put32(file, std::uint32_t(body.size() + 4));
    file += "WAVE";
    return file + body;
}

class WavLoaderTest : public ::testing::Test {
protected:
    WavLoaderTest() : audio_(folder_.path()) {
        std::filesystem::create_directories(folder_.path() / "sounds");
    }

    AudioClip* Load(const std::string& name, const WavShape& shape) {
        test::WriteBytes(folder_.path() / "sounds" / name, MakeWav(shape));
        return audio_.engine().assets().Load<AudioClip>("sounds/" + name);
    }

    // Declared before audio_ because members are built in order: the engine needs the folder's
    // path, and on the way out it is destroyed while the folder object still exists.
    test::TempFolder folder_;
    audiotest::AudioEngine audio_;
};

struct GoodCase {
    const char* name;
    WavShape shape;
    int channels;
    int frequency;
    int samples;
    // Frames after conversion to the 48 kHz mix rate, which is samples * 48000 / frequency in
    // these cases.
    size_t mixRateFrames;
};

TEST_F(WavLoaderTest, ReadsPcmAndFloatMonoAndStereoAtAnyRate) {
    const std::vector<float> ramp = {0.0f, 0.25f, 0.5f, -0.5f};
    // The ramp is four mono frames or two stereo ones. At 24 kHz four frames become 8, at 96 kHz
    // two become 1, and 441 frames at 44.1 kHz last 10 ms, which is 480 frames at the mix rate.
    const GoodCase cases[] = {
        {"pcm16_mono_48k.wav", {.samples = ramp}, 1, 48000, 4, 4},
        {"pcm16_stereo_48k.wav", {.channels = 2, .samples = ramp}, 2, 48000, 2, 2},
        {"float_mono_24k.wav",
         {.format = 3, .rate = 24000, .bits = 32, .samples = ramp},
         1,
         24000,
         4,
         8},
        {"ext_float_stereo_96k.wav",
         {.format = 0xFFFE,
          .subFormat = 3,
          .channels = 2,
          .rate = 96000,
          .bits = 32,
          .samples = ramp},
         2,
         96000,
         2,
         1},
        {"ext_pcm_mono_44k.wav",
         {.format = 0xFFFE,
          .subFormat = 1,
          .rate = 44100,
          .samples = std::vector<float>(441, 0.5f)},
         1,
         44100,
         441,
         480},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip* clip = Load(c.name, c.shape);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.samples);
        // Length follows the file's own rate, not the mix rate: 441 / 44100 = 0.01 s.
        EXPECT_FLOAT_EQ(clip->length(), float(c.samples) / float(c.frequency));
        EXPECT_EQ(size_t(clip->data()->frames()), c.mixRateFrames);
    }
}

TEST_F(WavLoaderTest, ConvertsSamplesExactlyAtTheMixRateAndInterpolatesOthers) {
    AudioClip* same = Load("same.wav", {.format = 3, .bits = 32, .samples = {0.0f, 0.5f, -1.0f}});
    EXPECT_EQ(same->data()->interleaved, (std::vector<float>{0.0f, 0.5f, -1.0f}));
    AudioClip* pcm = Load("pcm.wav", {.samples = {-1.0f, 1.0f}});
    // The writer scales by 32767 and the expected value divides by 32768, so full scale comes back
    // as about 0.99997 instead of 1.
    EXPECT_NEAR(pcm->data()->interleaved[0], -32767.0f / 32768.0f, 1e-6f);
    EXPECT_NEAR(pcm->data()->interleaved[1], 32767.0f / 32768.0f, 1e-6f);
    // 24 kHz to 48 kHz puts a midpoint between every two input samples.
    AudioClip* half =
        Load("half.wav", {.format = 3, .rate = 24000, .bits = 32, .samples = {0.0f, 1.0f, 0.0f}});
    const std::vector<float>& up = half->data()->interleaved;
    // Three frames double to six, and output i sits at input i / 2, so up[3] is halfway between 1
    // and 0. The assert ends the test before an index could run past the end.
    ASSERT_EQ(up.size(), 6u);
    EXPECT_FLOAT_EQ(up[1], 0.5f);
    EXPECT_FLOAT_EQ(up[2], 1.0f);
    EXPECT_FLOAT_EQ(up[3], 0.5f);
    EXPECT_EQ(half->name(), "half");
}

struct BrokenCase {
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the message
};

TEST_F(WavLoaderTest, BrokenFilesFailWithAContentErrorNamingTheFile) {
    const std::vector<float> two = {0.1f, 0.2f};
    std::string truncated = MakeWav({.samples = two});
    // Two 16-bit samples make a 4-byte data chunk; after the cut it still claims 4 bytes but 3
    // remain.
    truncated.resize(truncated.size() - 1);
    // ragged.wav holds 6 bytes where a stereo frame takes 4, align.wav claims 3 bytes for a 2-byte
    // frame, and frames count from zero, so the second sample of nan.wav is frame 1.
    const BrokenCase cases[] = {
        {"text.wav", "this is not a sound", "not a WAV file"},
        {"empty.wav", "", "not a WAV file"},
        {"truncated.wav", truncated, "runs past the end"},
        {"no_format.wav", MakeWav({.samples = two, .withFormat = false}), "no fmt chunk"},
        {"no_data.wav", MakeWav({.samples = two, .withData = false}), "no data chunk"},
        {"eight_bit.wav", MakeWav({.bits = 8, .samples = two}), "expected 16-bit PCM or 32-bit"},
        {"pcm32.wav", MakeWav({.bits = 32, .samples = two}), "expected 16-bit PCM or 32-bit"},
        {"three_channels.wav", MakeWav({.channels = 3, .samples = {0, 0, 0}}), "3 channels"},
        {"rate.wav", MakeWav({.rate = 1000, .samples = two}), "sample rate of 1000"},
        {"align.wav", MakeWav({.blockAlign = 3, .samples = two}), "block size of 3"},
        {"ragged.wav", MakeWav({.channels = 2, .samples = {0.1f, 0.2f, 0.3f}}),
         "not a whole number of sample frames"},
        {"nan.wav", MakeWav({.format = 3, .bits = 32, .samples = {0.0f, std::nanf("")}}),
         "not a finite number at frame 1"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(folder_.path() / "sounds" / c.name, c.bytes);
        // A load that returns reaches ADD_FAILURE, and an exception of another type is not caught
        // here, so both fail the test.
        try {
            audio_.engine().assets().Load("sounds/" + std::string(c.name));
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "sounds/" + std::string(c.name));
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

// Content names the source and its clip: a prefab with a speaker that plays a WAV on awake.
TEST_F(WavLoaderTest, APrefabSourcePlaysItsWavClipOnAwake) {
    // 0.1 s of a constant level, so the output check does not depend on which frame of the clip is
    // being mixed.
    test::WriteBytes(folder_.path() / "sounds" / "hum.wav",
                     MakeWav({.samples = std::vector<float>(4800, 0.5f)}));
    test::WriteBytes(folder_.path() / "Speaker.prefab.json", R"({"objects": [{"name": "Speaker",
        "components": [{"type": "engine::AudioSource", "fields": {
            "clip": {"asset": "sounds/hum.wav"}, "volume": 0.5, "loop": true}}]}]})");
    auto* prefab = audio_.engine().assets().Load<Prefab>("Speaker.prefab.json");
    auto* source = Instantiate(*prefab)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip->name(), "hum");
    EXPECT_TRUE(source->isPlaying());
    audio_.engine().Tick();
    EXPECT_NEAR(audio_.Output(1)[0], 0.25f, 1e-4f);
}

// Three samples divide evenly by three channels, so that case is refused for the channel count
// itself; with two channels the leftover sample is the reason. The valid clip goes from 16 kHz to
// 48 kHz, turning 3 frames into 9.
TEST(AudioClipCreate, RefusesChannelCountsRatesAndRaggedSamples) {
    const std::vector<float> three(3, 0.0f);
    EXPECT_THROW(AudioClip::Create("x", three, 3, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", three, 0, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", three, 1, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", three, 2, 48000), std::invalid_argument);
    auto clip = AudioClip::Create("x", three, 1, 16000);
    EXPECT_EQ(clip->name(), "x");
    EXPECT_EQ(clip->data()->frames(), 9);
}

}  // namespace
}  // namespace engine
