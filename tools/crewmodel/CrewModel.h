#pragma once
// CrewModel: the crew member every character of the game shares (the player's impostor and the
// victims) — a rounded body with a visor and a backpack, short legs and arms, one skin over a
// twelve-joint skeleton, two material slots (0 body colour, 1 visor) and the keyframed clips the
// game plays. Written in glTF's own frame: right-handed, +y up, metres, facing +z (its left hand
// on +x). See the asset's extras in the file.

#include <string>
#include <vector>

#include "tools/crewmodel/GltfBuilder.h"

namespace crewfall::tools {

class CrewModel {
public:
    /// Joint names, in skin order (joint index = position in this list).
    static const std::vector<std::string>& JointNames();
    /// Clip names, in file order.
    static const std::vector<std::string>& ClipNames();

    /// Builds the whole model into `out`.
    static void Build(GltfBuilder& out);
};

}  // namespace crewfall::tools
