/*
 * Encodes float samples as a complete WAV file in memory, then writes those bytes to disk in one
 * go.
 */
#include "tools/sounds/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace sounds {

namespace {

// WAV numbers are little-endian, so the low byte goes first on any machine.
void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavWriter::Encode(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after these first 8 bytes: 14112 samples give 28224 data bytes and 28260
    // here.
    Put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, std::uint32_t(sampleRate));
    Put32(out, std::uint32_t(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps loud samples from wrapping around; -1 becomes -32767.
        const long v = std::lround(double(std::clamp(s, -1.0f, 1.0f)) * 32767.0);
        Put16(out, std::uint16_t(std::int16_t(v)));
    }
    return out;
}

void WavWriter::Write(const std::filesystem::path& file, std::span<const float> samples,
                      int sampleRate) {
    const std::string bytes = Encode(samples, sampleRate);
    // Binary mode prevents newline translation from altering sample bytes. A failed open makes the
    // check below throw too.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace sounds
