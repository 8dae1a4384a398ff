#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/WavDecoder.h"
#include "tests/support/TempFolder.h"
#include "tools/sounds/SoundEffects.h"

namespace {

const std::filesystem::path kCommitted = std::filesystem::path(CREWFALL_CONTENT_DIR) / "sounds";

// The committed sounds are the generator's output: a fresh run must give the same bytes, so
// nobody edits a WAV by hand or changes a recipe without regenerating.
TEST(SoundEffects, AFreshRunMatchesTheCommittedFilesByteForByte) {
    engine::test::TempFolder folder;
    sounds::SoundEffects::WriteAll(folder.path());
    for (const std::string& name : sounds::SoundEffects::Names()) {
        SCOPED_TRACE(name);
        const std::string fresh = engine::test::ReadBytes(folder.path() / (name + ".wav"));
        const std::string committed = engine::test::ReadBytes(kCommitted / (name + ".wav"));
        ASSERT_FALSE(committed.empty()) << "missing " << (kCommitted / (name + ".wav"));
        EXPECT_TRUE(fresh == committed) << "regenerate with crewfall_make_sounds";
    }
}

// Each effect is a real, audible sound the engine can load: short, loud enough, never clipping,
// and ending in silence (no click when it stops).
TEST(SoundEffects, EveryEffectDecodesAsAShortCleanSound) {
    for (const std::string& name : sounds::SoundEffects::Names()) {
        SCOPED_TRACE(name);
        const std::string bytes = engine::test::ReadBytes(kCommitted / (name + ".wav"));
        const engine::DecodedWav wav = engine::WavDecoder::Decode(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, name);
        ASSERT_EQ(wav.channels, 1);
        const double seconds = double(wav.interleaved.size()) / wav.sampleRate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 2.0);
        float peak = 0;
        for (float s : wav.interleaved) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LT(peak, 0.95f);
        EXPECT_LT(std::abs(wav.interleaved.back()), 1e-3f);
    }
}

}  // namespace
