/*
 * Fills a glTF model with three rigid props made of boxes and one lathe. Build registers the
 * materials, then gives each prop its own two-slot MeshBuilder, lets an Add function fill it, and
 * passes it through AddMesh and AddNode. The node indices gather in one list that becomes the
 * scene, so a prop left out of that list would not belong to the scene.
 */
#include "tools/crewmodel/Props.h"

#include <array>

#include "tools/crewmodel/MeshBuilder.h"
#include "tools/crewmodel/StaticMeshes.h"

namespace crewfall::tools {

using engine::Vector2;
using engine::Vector3;

namespace {

void AddCage(MeshBuilder& g) {
    // Slot 0 the frame (base ring and roof), slot 1 the bars: dark steel with bright bars, so the
    // impostor inside stays visible between them.
    const float h = 0.8f, top = 2.4f, t = 0.08f;
    g.AddBox(0, {-h, 0, -h}, {h, 0.12f, -h + t});
    g.AddBox(0, {-h, 0, h - t}, {h, 0.12f, h});
    g.AddBox(0, {-h, 0, -h}, {-h + t, 0.12f, h});
    g.AddBox(0, {h - t, 0, -h}, {h, 0.12f, h});
    // The roof is an open frame with a cross, so the caught impostor stays visible from above.
    const float r = h + 0.05f, rt = 0.12f;
    g.AddBox(0, {-r, top, -r}, {r, top + 0.15f, -r + rt});
    g.AddBox(0, {-r, top, r - rt}, {r, top + 0.15f, r});
    g.AddBox(0, {-r, top, -r}, {-r + rt, top + 0.15f, r});
    g.AddBox(0, {r - rt, top, -r}, {r, top + 0.15f, r});
    g.AddBox(0, {-r, top, -0.04f}, {r, top + 0.1f, 0.04f});
    g.AddBox(0, {-0.04f, top, -r}, {0.04f, top + 0.1f, r});
    const int bars = 6;
    for (int i = 0; i <= bars; ++i) {
        // Seven bars per side, 1.6 / 6 = 0.267 apart: i = 0 gives p = -0.8, i = 3 gives 0 and i =
        // 6 gives 0.8. The end bars reach b = 0.035 past the base ring, to 0.835, still under the
        // roof's edge at 0.85.
        const float p = -h + 2 * h * float(i) / float(bars);
        const float b = 0.035f;
        g.AddBox(1, {p - b, 0, -h}, {p + b, top, -h + 2 * b});
        g.AddBox(1, {p - b, 0, h - 2 * b}, {p + b, top, h});
        g.AddBox(1, {-h, 0, p - b}, {-h + 2 * b, top, p + b});
        g.AddBox(1, {h - 2 * b, 0, p - b}, {h, top, p + b});
    }
}

void AddCoin(MeshBuilder& g) {
    // A lathe about y gives a thick disc; the node turns it upright.
    const std::array<Vector2, 6> profile = {Vector2(0, -0.05f),     Vector2(0.22f, -0.05f),
                                            Vector2(0.25f, -0.02f), Vector2(0.25f, 0.02f),
                                            Vector2(0.22f, 0.05f),  Vector2(0, 0.05f)};
    g.AddLathe(0, profile, 24, 1.0f, 1.0f, 0.0f, {},
               [](const Vector3&) { return SkinWeights::Rigid(0); });
    // The raised star in the middle, in the brighter slot.
    g.AddBox(1, {-0.09f, 0.05f, -0.02f}, {0.09f, 0.065f, 0.02f});
    // Both bars start at y = 0.05, the disc's top face, and rise 0.015 above it. The node's
    // quarter turn in Build makes this face point along +z.
    g.AddBox(1, {-0.02f, 0.05f, -0.09f}, {0.02f, 0.065f, 0.09f});
}

void AddKnife(MeshBuilder& g) {
    // The three boxes meet end to end along z: grip -0.12 to 0, guard 0 to 0.03, blade 0.03 to
    // 0.45.
    g.AddBox(0, {-0.03f, -0.03f, -0.12f}, {0.03f, 0.03f, 0.0f});
    g.AddBox(0, {-0.08f, -0.02f, 0.0f}, {0.08f, 0.02f, 0.03f});
    g.AddBox(1, {-0.012f, -0.04f, 0.03f}, {0.012f, 0.04f, 0.45f});
}

}  // namespace

const std::vector<std::string>& Props::PropNames() {
    // Same spelling and order as the nodes Build adds, so a new or renamed prop must be changed in
    // both places.
    static const std::vector<std::string> names = {"Cage", "Coin", "Knife"};
    return names;
}

void Props::Build(GltfBuilder& out) {
    tinygltf::Model& m = out.model();
    m.asset.generator = "crewfall_make_crew";
    const double steel[4] = {0.16, 0.17, 0.2, 1.0};
    const double bars[4] = {0.85, 0.87, 0.9, 1.0};
    const double gold[4] = {1.0, 0.76, 0.12, 1.0};
    const double shine[4] = {1.0, 0.95, 0.55, 1.0};
    const double grip[4] = {0.12, 0.1, 0.1, 1.0};
    const double blade[4] = {0.9, 0.92, 0.95, 1.0};
    const int steelMat = out.AddMaterial("CageFrame", steel, 0.7, 0.4);
    const int barMat = out.AddMaterial("CageBars", bars, 0.9, 0.25);
    const int goldMat = out.AddMaterial("Gold", gold, 1.0, 0.2);
    const int shineMat = out.AddMaterial("GoldShine", shine, 1.0, 0.1);
    const int gripMat = out.AddMaterial("Grip", grip, 0.0, 0.8);
    const int bladeMat = out.AddMaterial("Blade", blade, 1.0, 0.15);

    std::vector<int> roots;
    {
        MeshBuilder g(2);
        AddCage(g);
        // Materials go in slot order: AddCage puts the frame in slot 0 and the bars in slot 1.
        roots.push_back(AddNode(out, "Cage", AddMesh(out, "Cage", g, {steelMat, barMat})));
    }
    {
        MeshBuilder g(2);
        AddCoin(g);
        const int coin = AddNode(out, "Coin", AddMesh(out, "Coin", g, {goldMat, shineMat}));
        // Upright: the disc's axis along z.
        m.nodes[size_t(coin)].rotation = {0.7071068, 0, 0, 0.7071068};
        roots.push_back(coin);
    }
    {
        MeshBuilder g(2);
        AddKnife(g);
        roots.push_back(AddNode(out, "Knife", AddMesh(out, "Knife", g, {gripMat, bladeMat})));
    }

    tinygltf::Scene scene;
    scene.name = "Props";
    scene.nodes = roots;
    m.scenes.push_back(scene);
    // Index 0 is this scene only if the model had none before, so Build expects a fresh builder.
    m.defaultScene = 0;
}

}  // namespace crewfall::tools
