// crewfall_make_crew: writes the game's generated models.
//
//     crewfall_make_crew [OUTPUT_FOLDER]     (default: the content's models folder)
//
// Writes Crew.gltf, LevelPieces.gltf and Props.gltf. The output depends on nothing but this
// program, so the committed files can be checked by running it again.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/crewmodel/CrewModel.h"
#include "tools/crewmodel/GltfBuilder.h"
#include "tools/crewmodel/LevelPieces.h"
#include "tools/crewmodel/Props.h"

namespace {

bool Write(void (*build)(crewfall::tools::GltfBuilder&), const std::filesystem::path& file) {
    crewfall::tools::GltfBuilder out;
    build(out);
    std::string error;
    if (!out.Write(file, &error)) {
        std::fprintf(stderr, "crewfall_make_crew: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: crewfall_make_crew [OUTPUT_FOLDER]\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1])
                  : std::filesystem::path(CREWFALL_CONTENT_DIR) / "models";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "crewfall_make_crew: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    const bool ok = Write(&crewfall::tools::CrewModel::Build, folder / "Crew.gltf") &&
                    Write(&crewfall::tools::LevelPieces::Build, folder / "LevelPieces.gltf") &&
                    Write(&crewfall::tools::Props::Build, folder / "Props.gltf");
    return ok ? 0 : 1;
}
