#include "tools/crewmodel/LevelPieces.h"

#include "tools/crewmodel/MeshBuilder.h"
#include "tools/crewmodel/StaticMeshes.h"

namespace crewfall::tools {

using engine::Vector3;

namespace {}  // namespace

const std::vector<std::string>& LevelPieces::PieceNames() {
    // The same names and order as the top-level nodes that Build adds; VentDoor is absent because
    // it is a child of Vent.
    static const std::vector<std::string> names = {"FloorTile", "Wall", "ComputerStation", "Vent",
                                                   "ViewFan"};
    return names;
}

void LevelPieces::Build(GltfBuilder& out) {
    tinygltf::Model& m = out.model();
    m.asset.generator = "crewfall_make_crew";
    tinygltf::Value::Object info;
    info["up"] = tinygltf::Value(std::string("+y"));
    info["units"] = tinygltf::Value(std::string("metres"));
    info["front"] = tinygltf::Value(std::string("+z"));
    m.asset.extras = tinygltf::Value(info);

    const double floorColour[4] = {0.55, 0.58, 0.62, 1.0};
    const double wallColour[4] = {0.74, 0.77, 0.82, 1.0};
    const double casing[4] = {0.33, 0.36, 0.41, 1.0};
    const double screen[4] = {0.20, 0.85, 0.45, 1.0};
    const double ventFrame[4] = {0.30, 0.32, 0.35, 1.0};
    const double ventHole[4] = {0.05, 0.05, 0.06, 1.0};
    const double ventDoor[4] = {0.52, 0.54, 0.57, 1.0};
    const int floorMat = out.AddMaterial("Floor", floorColour, 0.0, 0.8);
    const int wallMat = out.AddMaterial("Wall", wallColour, 0.0, 0.7);
    const int casingMat = out.AddMaterial("StationCasing", casing, 0.3, 0.5);
    const int screenMat = out.AddMaterial("Screen", screen, 0.0, 0.3);
    const int frameMat = out.AddMaterial("VentFrame", ventFrame, 0.6, 0.4);
    const int holeMat = out.AddMaterial("VentHole", ventHole, 0.0, 1.0);
    const int doorMat = out.AddMaterial("VentDoor", ventDoor, 0.6, 0.4);
    const double fanColour[4] = {1.0, 0.92, 0.3, 0.45};
    const int fanMat = out.AddMaterial("ViewFan", fanColour, 0.0, 1.0);
    // glTF's default alpha mode is OPAQUE, which ignores alpha, so without this the fan's 0.45
    // would have no effect.
    m.materials[size_t(fanMat)].alphaMode = "BLEND";

    std::vector<int> roots;
    {
        MeshBuilder g(1);
        g.AddBox(0, {-1, -0.1f, -1}, {1, 0, 1});
        roots.push_back(AddNode(out, "FloorTile", AddMesh(out, "FloorTile", g, {floorMat})));
    }
    {
        MeshBuilder g(1);
        g.AddBox(0, {-1, 0, -0.1f}, {1, 2.5f, 0.1f});
        roots.push_back(AddNode(out, "Wall", AddMesh(out, "Wall", g, {wallMat})));
    }
    {
        // A desk, a stand and a monitor whose screen faces +z; a worker stands about 0.7 m in
        // front of the desk, facing -z. Slot 1 is the screen, whose colour the station animates.
        MeshBuilder g(2);
        g.AddBox(0, {-0.5f, 0, -0.3f}, {0.5f, 0.75f, 0.3f});
        // The stand ends at 0.88, 0.03 m inside the monitor that starts at 0.85, so no gap shows
        // between them.
        g.AddBox(0, {-0.05f, 0.75f, -0.22f}, {0.05f, 0.88f, -0.14f});
        g.AddBox(0, {-0.35f, 0.85f, -0.25f}, {0.35f, 1.3f, -0.17f});
        // The screen lies on the monitor's front face at z = -0.17 and leaves a 0.04 m casing
        // border on its four sides.
        g.AddBox(1, {-0.31f, 0.89f, -0.17f}, {0.31f, 1.26f, -0.16f});
        roots.push_back(AddNode(out, "ComputerStation",
                                AddMesh(out, "ComputerStation", g, {casingMat, screenMat})));
    }
    {
        // The frame: four low bars around a dark hole, flush with the floor's top.
        MeshBuilder frame(2);
        frame.AddBox(0, {-0.5f, 0, -0.5f}, {0.5f, 0.06f, -0.42f});
        frame.AddBox(0, {-0.5f, 0, 0.42f}, {0.5f, 0.06f, 0.5f});
        // The side bars stop at z = -0.42 and 0.42, where the full-width bars begin, so the
        // corners do not overlap.
        frame.AddBox(0, {-0.5f, 0, -0.42f}, {-0.42f, 0.06f, 0.42f});
        frame.AddBox(0, {0.42f, 0, -0.42f}, {0.5f, 0.06f, 0.42f});
        frame.AddBox(1, {-0.42f, 0, -0.42f}, {0.42f, 0.01f, 0.42f});
        const int vent = AddNode(out, "Vent", AddMesh(out, "Vent", frame, {frameMat, holeMat}));
        roots.push_back(vent);
        // The door's origin is its hinge on the frame's back edge, so opening is one rotation.
        MeshBuilder door(1);
        door.AddBox(0, {-0.42f, 0, 0}, {0.42f, 0.03f, 0.84f});
        for (int bar = 0; bar < 4; ++bar) {
            // Bars start at z = 0.14, 0.32, 0.50 and 0.68; the last ends at 0.73, inside the 0.84
            // m door.
            const float z = 0.14f + 0.18f * float(bar);
            door.AddBox(0, {-0.36f, 0.03f, z}, {0.36f, 0.05f, z + 0.05f});
        }
        const int doorNode = AddNode(out, "VentDoor", AddMesh(out, "VentDoor", door, {doorMat}));
        // The door's z range of 0 to 0.84 lands on -0.42 to 0.42, exactly over the hole, and its
        // bars top out at 0.01 + 0.05 = 0.06, level with the frame. Nodes are reached by index
        // because AddNode may reallocate the vector.
        m.nodes[size_t(doorNode)].translation = {0, 0.01, -0.42};
        m.nodes[size_t(vent)].children.push_back(doorNode);
    }

    {
        // A see-through floor fan, as a victim's sight is drawn: 90 degrees, 1 m, just above the
        // floor.
        MeshBuilder fan(1);
        // 24 slices of 3.75 degrees each; at the same height as a floor's top the two surfaces
        // would flicker.
        fan.AddFan(0, 1.0f, 90.0f, 24, 0.02f);
        roots.push_back(AddNode(out, "ViewFan", AddMesh(out, "ViewFan", fan, {fanMat})));
    }

    tinygltf::Scene scene;
    scene.name = "LevelPieces";
    scene.nodes = roots;
    m.scenes.push_back(scene);
    // Index 0 is the scene just added only if the builder held none before, so Build expects a
    // fresh one.
    m.defaultScene = 0;
}

}  // namespace crewfall::tools
