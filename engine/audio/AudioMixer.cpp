/*
 * Sums the playing voices into stereo blocks and remembers the recent output in one ring per
 * channel. A slot with a clip is taken and one without is free, so a finished voice holds its slot
 * until Collect or Stop drops the clip. Mix lets MixVoice add each sounding voice to a cleared
 * buffer, scales and clips the sum, then copies it to the rings. Advance is its silent
 * counterpart; both move historyHead_ and framesMixed_, and CopyHistory reads backwards from that
 * head.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A handle is the generation above the low 8 bits and the slot within them: generation 3 in slot 5
// gives 3 * 256 + 5 = 773.
constexpr std::uint32_t kSlotBits = 8;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
static_assert(AudioMixer::kMaxVoices <= int(kSlotMask) + 1);

}  // namespace

AudioMixer::AudioMixer() {
    for (auto& channel : history_) channel.assign(kHistoryFrames, 0.0f);
}

AudioMixer::Voice* AudioMixer::Find(Handle voice) {
    return const_cast<Voice*>(static_cast<const AudioMixer*>(this)->Find(voice));
}

const AudioMixer::Voice* AudioMixer::Find(Handle voice) const {
    if (voice == kNoVoice) return nullptr;
    const std::uint32_t slot = voice & kSlotMask;
    if (slot >= voices_.size()) return nullptr;
    const Voice& v = voices_[slot];
    // A finished voice is still found here until it is collected, so its position can be read; an
    // emptied slot or an older generation is refused.
    if (!v.clip || v.generation != (voice >> kSlotBits)) return nullptr;
    return &v;
}

AudioMixer::Handle AudioMixer::Start(std::shared_ptr<const ClipSamples> clip,
                                     const VoiceParams& params, double startFrame) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& v = voices_[slot];
        if (v.clip) continue;
        v.clip = std::move(clip);
        v.params = params;
        // Runs after the move, so it must read v.clip and no longer the parameter. Stopping at the
        // last frame keeps MixVoice's first read inside the data.
        v.position = std::clamp(startFrame, 0.0, double(v.clip->frames() - 1));
        v.finished = false;
        // Generations wrap within the bits left after the slot, skipping 0 so no handle is 0.
        v.generation = (v.generation + 1) & (~0u >> kSlotBits);
        if (v.generation == 0) v.generation = 1;
        return (v.generation << kSlotBits) | slot;
    }
    return kNoVoice;
}

void AudioMixer::SetParams(Handle voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

void AudioMixer::Stop(Handle voice) {
    if (Voice* v = Find(voice)) {
        // The generation stays as it is: the empty clip already invalidates the handle, and the
        // next Start in this slot changes the number.
        v->clip.reset();
        v->finished = false;
    }
}

bool AudioMixer::IsActive(Handle voice) const {
    const Voice* v = Find(voice);
    return v && !v->finished;
}

double AudioMixer::Position(Handle voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

void AudioMixer::SetPosition(Handle voice, double frame) {
    if (Voice* v = Find(voice)) v->position = std::clamp(frame, 0.0, double(v->clip->frames() - 1));
}

int AudioMixer::activeVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [](const Voice& v) { return v.clip && !v.finished; }));
}

void AudioMixer::Collect() {
    for (Voice& v : voices_) {
        if (v.clip && v.finished) {
            v.clip.reset();
            v.finished = false;
        }
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const ClipSamples& clip = *v.clip;
    const std::int64_t length = clip.frames();
    const float* data = clip.interleaved.data();
    const int channels = clip.channels;
    const float gain = std::clamp(v.params.volume, 0.0f, 1.0f);
    const double step = v.params.pitch;
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        // Position is fractional: at 2.25, with samples 0.4 and 0.8 at frames 2 and 3, the result
        // is 0.4 + 0.4 * 0.25 = 0.5.
        const std::int64_t i = std::int64_t(pos);
        const float frac = float(pos - double(i));
        // The sample after the last one is the first (looping) or the last held, so a clip's end
        // never reads past its data.
        std::int64_t next = i + 1;
        if (next >= length) next = v.params.loop ? 0 : length - 1;
        float left = data[i * channels];
        float leftNext = data[next * channels];
        left += (leftNext - left) * frac;
        // A mono clip feeds the same value to both sides.
        float right = left;
        if (channels == 2) {
            right = data[i * 2 + 1];
            right += (data[next * 2 + 1] - right) * frac;
        }
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;

        pos += step;
        if (pos >= double(length)) {
            if (!v.params.loop) {
                v.finished = true;
                pos = double(length);
                break;
            }
            // Keeps the overshoot so the loop stays in time, even when one step spans several
            // laps: length 2 and position 4.5 continue at 0.5.
            pos = std::fmod(pos, double(length));
        }
    }
    v.position = pos;
}

// Volume plays no part: a voice at volume 0 still counts, because its position has to move on
// through MixVoice.
bool AudioMixer::audible() const {
    if (paused_) return false;
    for (const Voice& v : voices_)
        if (v.clip && !v.finished && !v.params.paused) return true;
    return false;
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    framesMixed_ += frames;
    int left = frames;
    // Zeros into the history until all of it is silence; after that only its head moves.
    while (left > 0 && silentTail_ < kHistoryFrames) {
        const int run = std::min(left, kHistoryFrames - historyHead_);
        std::fill_n(history_[0].data() + historyHead_, run, 0.0f);
        std::fill_n(history_[1].data() + historyHead_, run, 0.0f);
        historyHead_ = (historyHead_ + run) % kHistoryFrames;
        silentTail_ = std::min(kHistoryFrames, silentTail_ + run);
        left -= run;
    }
    // Nonzero `left` remains only once both rings are all zeros; the remainder keeps the sum small
    // for any length of silence.
    historyHead_ = (historyHead_ + left % kHistoryFrames) % kHistoryFrames;
}

void AudioMixer::Mix(std::span<float> out, int frames) {
    frames = std::min<int>(frames, int(out.size() / 2));
    // MixVoice adds to the buffer, so it has to start at zero.
    std::memset(out.data(), 0, sizeof(float) * 2 * size_t(frames));
    if (!audible()) {
        Advance(frames);
        return;
    }
    // Sound is about to enter the rings, so the next silence must write its zeros again.
    silentTail_ = 0;
    for (Voice& v : voices_)
        if (v.clip && !v.finished && !v.params.paused) MixVoice(v, out.data(), frames);
    // Applied before clipping: a sum of 1.5 at master 0.5 comes out as 0.75, uncut. The history
    // therefore holds the output after master volume.
    const float master = std::clamp(masterVolume_, 0.0f, 1.0f);
    // Clipping here keeps an overloaded sum from wrapping or damaging anything downstream.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    // Into the history ring in runs up to its end, rather than a wrap-around check per frame.
    for (int f = 0; f < frames;) {
        const int run = std::min(frames - f, kHistoryFrames - historyHead_);
        float* left = history_[0].data() + historyHead_;
        float* right = history_[1].data() + historyHead_;
        const float* in = out.data() + 2 * f;
        for (int k = 0; k < run; ++k) {
            left[k] = in[2 * k];
            right[k] = in[2 * k + 1];
        }
        historyHead_ = (historyHead_ + run) % kHistoryFrames;
        f += run;
    }
    framesMixed_ += frames;
}

void AudioMixer::CopyHistory(int channel, std::span<float> out) const {
    const std::vector<float>& ring = history_[size_t(channel)];
    const int count = std::min<int>(int(out.size()), kHistoryFrames);
    // Requests longer than the history are padded with silence at the old end.
    const size_t pad = out.size() - size_t(count);
    std::fill(out.begin(), out.begin() + std::ptrdiff_t(pad), 0.0f);
    int start = historyHead_ - count;
    // With the head at 100 and 256 samples wanted, start is -156 + 16384 = 16228: 156 samples come
    // from the ring's end, then 100 from its beginning.
    if (start < 0) start += kHistoryFrames;
    const int firstRun = std::min(count, kHistoryFrames - start);
    std::copy_n(ring.begin() + start, firstRun, out.begin() + std::ptrdiff_t(pad));
    std::copy_n(ring.begin(), count - firstRun, out.begin() + std::ptrdiff_t(pad) + firstRun);
}

}  // namespace engine
