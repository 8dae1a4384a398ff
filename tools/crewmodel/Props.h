#pragma once
// Props: the end-of-level and pick-up props, one top-level node each, standing on y = 0 at the
// origin (glTF's frame, metres):
//   Cage   a barred cage 1.6 m wide and 2.4 m high that drops over the caught impostor;
//   Coin   an upright gold disc 0.5 m across, centred at the origin (it spins about y);
//   Knife  a short blade along +z with its grip at the origin.

#include <string>
#include <vector>

#include "tools/crewmodel/GltfBuilder.h"

namespace crewfall::tools {

class Props {
public:
    static const std::vector<std::string>& PropNames();
    static void Build(GltfBuilder& out);
};

}  // namespace crewfall::tools
