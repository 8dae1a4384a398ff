// crewfall_make_sounds [FOLDER]: writes the game's generated sound effects as WAV files into
// FOLDER (content/sounds of the source tree by default).

#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/sounds/SoundEffects.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1])
                  : std::filesystem::path(CREWFALL_CONTENT_DIR) / "sounds";
    try {
        sounds::SoundEffects::WriteAll(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crewfall_make_sounds: %s\n", e.what());
        return 1;
    }
    for (const auto& name : sounds::SoundEffects::Names())
        std::printf("%s\n", (folder / (name + ".wav")).string().c_str());
    return 0;
}
