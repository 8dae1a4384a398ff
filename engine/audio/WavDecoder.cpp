/*
 * Decodes a WAV file held in memory to float samples: it walks the chunks, checks what they
 * declared, then converts. The walk only notes the format fields and where the sample data lies,
 * so the two chunks may come in either order. Each problem found throws a ContentError through
 * fail, so a caller never receives a partial result. Numbers are assembled byte by byte, which
 * makes the decoder independent of the host's byte order and alignment.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

#include "engine/reflect/ContentError.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Low byte first: the bytes 0x80 0xBB give 0xBB80, which is 48000.
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, as a high top byte shifted as int would reach
// the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
// Compares exactly four bytes, so tag needs four characters, including the trailing space in "fmt
// ".
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

DecodedWav WavDecoder::Decode(std::span<const std::uint8_t> bytes, const std::string& file) {
    // Always throws, and the code after each call relies on that: the reads below are in bounds
    // only because a failed size check never returns.
    auto fail = [&](const std::string& problem) -> void { throw ContentError(file, "", problem); };
    // The length test comes first, so the tag reads at bytes 0 and 8 stay inside the buffer.
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        fail("is not a WAV file (expected a RIFF header with the WAVE form type)");

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;

    size_t at = 12;
    // A chunk header takes 8 bytes; a shorter remainder ends the walk without an error.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const size_t bodyAt = at + 8;
        // The loop condition keeps bodyAt within the file, so the subtraction cannot wrap.
        // Comparing with the bytes left also avoids adding an untested size to an offset.
        if (size > bytes.size() - bodyAt)
            fail("the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                 "\" chunk runs past the end of the file (truncated?)");
        const std::uint8_t* body = chunk + 8;
        if (Tag(chunk, "fmt ")) {
            if (size < 16) fail("the fmt chunk is too short");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // The extensible header only wraps the real format code. Taking that code here lets
            // the later checks treat both headers alike; the 40 bytes cover the GUID, which starts
            // at 24.
            if (format == kFormatExtensible) {
                if (size < 40) fail("the extensible fmt chunk is too short");
                // The sub-format GUID starts with the plain format code.
                format = U16(body + 24);
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            // If there are several data chunks, the last one counts.
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even size.
        at = bodyAt + size + (size & 1);
    }

    if (!haveFormat) fail("has no fmt chunk");
    if (!data) fail("has no data chunk");
    const bool pcm16 = format == kFormatPcm && bits == 16;
    const bool float32 = format == kFormatFloat && bits == 32;
    if (!pcm16 && !float32)
        fail("uses format " + std::to_string(format) + " with " + std::to_string(bits) +
             " bits per sample (expected 16-bit PCM or 32-bit float)");
    if (channels != 1 && channels != 2)
        fail("has " + std::to_string(channels) + " channels (expected 1 or 2)");
    if (rate < 8000 || rate > 192000)
        fail("has a sample rate of " + std::to_string(rate) + " Hz (expected 8000 to 192000)");
    const unsigned bytesPerSample = bits / 8u;
    // 16-bit stereo needs 2 * 2 = 4 bytes. Since the channel and format checks have passed, a
    // match also means blockAlign is not 0, which the remainder below depends on.
    if (blockAlign != channels * bytesPerSample)
        fail("has a block size of " + std::to_string(blockAlign) + " bytes (expected " +
             std::to_string(channels * bytesPerSample) + ")");
    // For 16-bit stereo, 4002 bytes leave a remainder of 2 and are refused. An empty data chunk
    // passes and decodes to no samples.
    if (dataSize % blockAlign != 0)
        fail("has a data chunk of " + std::to_string(dataSize) +
             " bytes, not a whole number of sample frames");

    DecodedWav out;
    out.channels = channels;
    out.sampleRate = int(rate);
    // Counts single samples, not frames: 4000 bytes of 16-bit stereo are 2000 samples in 1000
    // frames.
    const size_t count = dataSize / bytesPerSample;
    out.interleaved.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * bytesPerSample;
        if (pcm16) {
            // The cast restores the sign, so 0x8000 becomes -32768 and then exactly -1, while the
            // largest value, 32767, stays just below 1.
            out.interleaved[i] = float(std::int16_t(U16(p))) / 32768.0f;
        } else {
            // The bits are copied rather than converted. The range test is negated so that NaN,
            // which fails every comparison, is caught too; values beyond 1 but within 16 are kept
            // as they are.
            std::uint32_t raw = U32(p);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            // A NaN or infinity would poison the whole mix; it is broken content, not a loud sound.
            if (!(value >= -16.0f && value <= 16.0f))
                fail("has a sample that is not a finite number at frame " +
                     std::to_string(i / channels));
            out.interleaved[i] = value;
        }
    }
    return out;
}

}  // namespace engine
