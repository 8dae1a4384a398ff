#pragma once
// Shared by the fuzz targets: a scratch folder per fuzzing process, and the one rule every target
// checks — broken input ends in the error the loader documents (a ContentError, or the store's
// runtime_error), never in a crash, a hang, a sanitizer report or any other exception.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

/// A folder of this process's own under the temporary directory, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    // Never destroyed: the exit handler runs after the static destructors registered later than
    // it, so a path object of static storage would already be gone when it is read there.
    static const std::filesystem::path* const folder = [] {
        auto* f = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("crewfall-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*f);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return f;
    }();
    return *folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

/// libFuzzer reads its corpus folders after LLVMFuzzerInitialize: the first folder named on the
/// command line is created if missing (ctest and `make fuzz` give a scratch folder there).
inline void EnsureCorpusFolder(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        std::filesystem::create_directories(argv[i], ec);
        return;
    }
}

/// The first corpus folder named on the command line ("" when none).
inline std::filesystem::path FirstCorpusFolder(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') return argv[i];
    return {};
}

}  // namespace fuzz
