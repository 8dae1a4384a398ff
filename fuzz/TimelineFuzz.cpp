// Fuzzes the input timeline: the input is a timeline document, parsed and then played through a
// run of frames that reaches its far end. Anything but a ContentError is a finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/InputTimeline.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnsureCorpusFolder(*argc, *argv);
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::InputTimeline timeline =
            engine::InputTimeline::Parse(engine::ContentJson::Parse(text, "in.json"), "in.json");
        // Frames jump ever further, so events far out are reached in a few steps.
        for (long long frame = 0; frame < (1ll << 31) && !timeline.finished();
             frame = frame * 4 + 1) {
            timeline.QueueDue(int(frame), double(frame) / 60.0);
            engine::Input::BeginFrame();
        }
    } catch (const engine::ContentError&) {
    }
    engine::Input::Reset();
    return 0;
}
