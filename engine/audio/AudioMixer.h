#pragma once
// AudioMixer: the voices that are sounding and the sum of them, plus a history of the mixed output
// for analysis. It is plain single-threaded code; whoever owns it (AudioSystem) holds the device's
// lock around every call, so the same mixer serves a device that mixes on its own thread (SDL's
// callback) and one that mixes on the main thread (the null device).
//
// Voices live in a fixed pool, so starting and stopping sounds never allocates. A voice is named by
// a handle that carries a generation, so a handle kept after its voice ended never touches the
// voice that reuses the slot. A voice that reaches the end of its clip only marks itself finished:
// its clip data is released by Collect() on the main thread, never inside the audio thread.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace engine {

/// Sample data at the mix rate, shared between a clip and the voices playing it (a clip destroyed
/// while it sounds keeps its data alive until its voices are collected).
struct ClipSamples {
    std::vector<float> interleaved;
    int channels = 1;
    /// Frames (one sample per channel each).
    std::int64_t frames() const { return std::int64_t(interleaved.size()) / channels; }
};

/// The settings a playing voice follows; re-sent every frame by its source.
struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
public:
    using Handle = std::uint32_t;
    static constexpr Handle kNoVoice = 0;
    static constexpr int kMaxVoices = 64;
    /// Frames of mixed output kept for analysis per channel: twice the largest spectrum (8192
    /// bins are computed from 16384 samples).
    static constexpr int kHistoryFrames = 16384;

    AudioMixer();

    /// Starts `clip` at frame `startFrame`; kNoVoice when every voice is busy or the clip is empty.
    Handle Start(std::shared_ptr<const ClipSamples> clip, const VoiceParams& params,
                 double startFrame = 0);
    void SetParams(Handle voice, const VoiceParams& params);
    void Stop(Handle voice);
    /// True while the voice exists and has not reached its end (paused voices count).
    bool IsActive(Handle voice) const;
    /// The playback position in frames of the clip (0 for an unknown voice).
    double Position(Handle voice) const;
    void SetPosition(Handle voice, double frame);
    int activeVoices() const;

    /// Releases the voices that finished (main thread: this frees clip data).
    void Collect();

    /// Overall gain after summing the voices (the listener's volume).
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    /// While paused nothing advances and the output is silence.
    void SetPaused(bool paused) { paused_ = paused; }

    /// Writes `frames` frames of interleaved stereo into `out` (out.size() >= 2 * frames) and
    /// appends them to the history. Allocates nothing.
    void Mix(std::span<float> out, int frames);
    /// Whether mixing now would add anything to silence: the mixer not paused and a voice sounding.
    bool audible() const;
    /// Moves on by `frames` frames of silence without writing them out: the history, the frame
    /// count and the voices end as Mix leaves them when nothing is audible (what a device that
    /// plays nowhere does with a silent stretch).
    void Advance(int frames);

    /// The last out.size() mixed samples of `channel` (0 left, 1 right), oldest first; never more
    /// than kHistoryFrames. Samples older than the start of the output read as 0.
    void CopyHistory(int channel, std::span<float> out) const;
    /// Frames mixed since construction.
    std::int64_t framesMixed() const { return framesMixed_; }

private:
    struct Voice {
        std::shared_ptr<const ClipSamples> clip;
        VoiceParams params;
        double position = 0;
        std::uint32_t generation = 1;
        bool finished = false;
    };

    Voice* Find(Handle voice);
    const Voice* Find(Handle voice) const;
    void MixVoice(Voice& v, float* out, int frames);

    std::array<Voice, kMaxVoices> voices_;
    float masterVolume_ = 1;
    bool paused_ = false;
    // One ring per channel, so a channel's history is a plain copy of at most two runs.
    std::array<std::vector<float>, AudioFormat::kChannels> history_;
    int historyHead_ = 0;  // next write index
    // The most recent history frames known to be silence (up to kHistoryFrames): a long silence
    // writes its zeros once.
    int silentTail_ = 0;
    std::int64_t framesMixed_ = 0;
};

}  // namespace engine
