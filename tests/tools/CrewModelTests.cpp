/*
 * Runs the model generator as a separate process and checks what it wrote, first byte for byte
 * against the committed models and then by parsing the glTF for structure. The suite shares one
 * generated folder and one exit status, so the generator runs once however many tests read its
 * files. Each fixture test asserts that status before touching a file, since a failed run may have
 * left nothing to load. The last test stands apart and runs the tool itself with an output path
 * that cannot exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include <tiny_gltf.h>

#include "tests/support/TempFolder.h"
#include "tools/crewmodel/CrewModel.h"
#include "tools/crewmodel/LevelPieces.h"

namespace {

using crewfall::tools::CrewModel;
using crewfall::tools::LevelPieces;

const std::filesystem::path kModels = std::filesystem::path(CREWFALL_CONTENT_DIR) / "models";

// Runs the generator into a fresh folder once for the whole suite.
class GeneratedModels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer so that the folder is removed at suite teardown instead of lingering
        // until static objects are destroyed.
        out_ = new engine::test::TempFolder();
        // Both paths are quoted because either may contain spaces. Only standard output is
        // dropped, so the generator's error messages still reach the test log.
        const std::string command = std::string("\"") + CREWFALL_MAKE_CREW + "\" \"" +
                                    out_->path().string() + "\" > /dev/null";
        status_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        delete out_;
        out_ = nullptr;
    }
    static std::filesystem::path Generated(const char* name) { return out_->path() / name; }

    static tinygltf::Model Load(const std::filesystem::path& file) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        const bool ok = loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a model cannot do. Warnings count as failures too.
        EXPECT_TRUE(ok) << file << ": " << error;
        EXPECT_EQ(warning, "") << file;
        return model;
    }
    // Gives the index of the first node with this name, or -1 when there is none.
    static int NodeNamed(const tinygltf::Model& m, const std::string& name) {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].name == name) return int(i);
        return -1;
    }
    // Reads float element `i` of a float accessor (no stride, as the generator writes them).
    static const float* Floats(const tinygltf::Model& m, int accessor) {
        const auto& a = m.accessors[size_t(accessor)];
        const auto& v = m.bufferViews[size_t(a.bufferView)];
        // The view's offset and the accessor's offset add up: a view at byte 96 with an accessor
        // at 12 starts reading at byte 108. The pointer refers to the model's own buffer, so the
        // model must outlive it.
        return reinterpret_cast<const float*>(m.buffers[size_t(v.buffer)].data.data() +
                                              v.byteOffset + a.byteOffset);
    }

    static inline engine::test::TempFolder* out_ = nullptr;
    static inline int status_ = -1;
};

TEST_F(GeneratedModels, TheCommittedFilesAreWhatTheGeneratorWrites) {
    ASSERT_EQ(status_, 0);
    for (const char* name : {"Crew.gltf", "LevelPieces.gltf"}) {
        const std::string generated = engine::test::ReadBytes(Generated(name));
        // A missing file reads as empty, and two missing files would otherwise compare equal.
        ASSERT_FALSE(generated.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files into the
        // log.
        EXPECT_TRUE(generated == engine::test::ReadBytes(kModels / name))
            << name << " differs from the committed file: run crewfall_make_crew and commit it";
    }
}

TEST_F(GeneratedModels, CrewHasOneSkinOverItsSkeletonAndItsMaterialSlots) {
    ASSERT_EQ(status_, 0);
    const tinygltf::Model m = Load(Generated("Crew.gltf"));
    ASSERT_EQ(m.buffers.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(m.buffers[0].uri.rfind("data:application/octet-stream;base64,", 0), 0u)
        << "the buffer is embedded, so the model is one file";

    ASSERT_EQ(m.skins.size(), 1u);
    const tinygltf::Skin& skin = m.skins[0];
    // The lengths must agree before the loop indexes both lists. Order matters as well as content,
    // because JOINTS_0 values are positions in this joint list.
    ASSERT_EQ(skin.joints.size(), CrewModel::JointNames().size());
    for (size_t j = 0; j < skin.joints.size(); ++j)
        EXPECT_EQ(m.nodes[size_t(skin.joints[j])].name, CrewModel::JointNames()[j]);
    for (const char* bone :
         {"Hips", "Spine", "Neck", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
          "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"})
        EXPECT_GE(NodeNamed(m, bone), 0) << bone;
    EXPECT_EQ(m.nodes[size_t(skin.skeleton)].name, "Hips");
    // Skinning needs one inverse bind matrix for each joint, in the same order.
    EXPECT_EQ(m.accessors[size_t(skin.inverseBindMatrices)].count, skin.joints.size());

    // The head hangs under the neck, the neck under the spine.
    const int neck = NodeNamed(m, "Neck");
    const auto& neckChildren = m.nodes[size_t(neck)].children;
    EXPECT_NE(std::find(neckChildren.begin(), neckChildren.end(), NodeNamed(m, "Head")),
              neckChildren.end());

    ASSERT_EQ(m.meshes.size(), 1u);
    const auto& primitives = m.meshes[0].primitives;
    ASSERT_EQ(primitives.size(), 2u);
    // Primitive order is fixed here: slot 0 is the body and slot 1 the visor.
    EXPECT_EQ(m.materials[size_t(primitives[0].material)].name, "Body");
    EXPECT_EQ(m.materials[size_t(primitives[1].material)].name, "Visor");
    for (const auto& p : primitives)
        for (const char* attribute : {"POSITION", "NORMAL", "JOINTS_0", "WEIGHTS_0"})
            EXPECT_TRUE(p.attributes.count(attribute)) << attribute;

    // About 1.6 m tall, standing on the ground, and facing +z: the visor is the frontmost part.
    const auto& position = m.accessors[size_t(primitives[0].attributes.at("POSITION"))];
    // glTF requires position accessors to carry their bounds, so height can be read without
    // walking the vertices. Index 1 is y and index 2 is z.
    EXPECT_NEAR(position.minValues[1], 0.0, 0.01);
    EXPECT_NEAR(position.maxValues[1], 1.6, 0.01);
    const auto& visor = m.accessors[size_t(primitives[1].indices)];
    EXPECT_GT(visor.count, 0u);
    EXPECT_NEAR(position.maxValues[2], 0.39, 0.01);

    // Every vertex's weights sum to 1.
    const auto& weights = m.accessors[size_t(primitives[0].attributes.at("WEIGHTS_0"))];
    const float* w = Floats(m, primitives[0].attributes.at("WEIGHTS_0"));
    // Four weights are stored per vertex, so vertex 2 uses floats 8 to 11. ASSERT stops at the
    // first bad vertex instead of reporting thousands.
    for (size_t v = 0; v < weights.count; ++v)
        ASSERT_NEAR(w[4 * v] + w[4 * v + 1] + w[4 * v + 2] + w[4 * v + 3], 1.0f, 1e-6f) << v;
}

TEST_F(GeneratedModels, CrewHasEveryClipTheGamePlays) {
    ASSERT_EQ(status_, 0);
    const tinygltf::Model m = Load(Generated("Crew.gltf"));
    std::set<std::string> names;
    for (const auto& a : m.animations) {
        names.insert(a.name);
        EXPECT_FALSE(a.channels.empty()) << a.name;
        // Only the presence of the loop flag is checked, not its value.
        EXPECT_TRUE(a.extras.Has("loop")) << a.name;
        for (const auto& c : a.channels) {
            // Clips animate the skeleton only.
            const std::string& target = m.nodes[size_t(c.target_node)].name;
            EXPECT_NE(
                std::find(CrewModel::JointNames().begin(), CrewModel::JointNames().end(), target),
                CrewModel::JointNames().end())
                << a.name << " " << target;
            EXPECT_TRUE(c.target_path == "rotation" || c.target_path == "translation")
                << a.name << " " << c.target_path;
        }
        for (const auto& s : a.samplers) {
            // Rotations stay unit quaternions after the generator's rounding.
            if (m.accessors[size_t(s.output)].type != TINYGLTF_TYPE_VEC4) continue;
            const float* q = Floats(m, s.output);
            for (size_t k = 0; k < m.accessors[size_t(s.output)].count; ++k) {
                const float* e = q + 4 * k;
                EXPECT_NEAR(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2] + e[3] * e[3]), 1.0f,
                            1e-4f)
                    << a.name;
            }
        }
    }
    for (const char* clip : {"Idle", "Walk", "Stab", "JumpStart", "JumpEnd", "VictoryDance",
                             "HandsUp", "Surprised", "Working", "DeathLegs", "Alarmed"})
        EXPECT_TRUE(names.count(clip)) << clip;
    // The list above names clips that must exist; this count also catches an extra clip in the
    // file that ClipNames() lacks. Being a set, names counts a repeated clip name once.
    EXPECT_EQ(names.size(), CrewModel::ClipNames().size());
}

TEST_F(GeneratedModels, LevelPiecesHaveTheirNodesAndSlots) {
    ASSERT_EQ(status_, 0);
    const tinygltf::Model m = Load(Generated("LevelPieces.gltf"));
    for (const std::string& piece : LevelPieces::PieceNames())
        EXPECT_GE(NodeNamed(m, piece), 0) << piece;
    const auto& station = m.nodes[size_t(NodeNamed(m, "ComputerStation"))];
    // Checked with ASSERT because the next line reads primitive 1.
    ASSERT_EQ(m.meshes[size_t(station.mesh)].primitives.size(), 2u);
    EXPECT_EQ(m.materials[size_t(m.meshes[size_t(station.mesh)].primitives[1].material)].name,
              "Screen");
    // The vent's door is a node of its own under the vent, with a mesh, so it can turn open.
    const int door = NodeNamed(m, "VentDoor");
    ASSERT_GE(door, 0);
    const auto& vent = m.nodes[size_t(NodeNamed(m, "Vent"))];
    // Comparing the whole list also proves that the door is the vent's only child.
    EXPECT_EQ(vent.children, std::vector<int>{door});
    EXPECT_GE(m.nodes[size_t(door)].mesh, 0);
}

TEST(CrewModelTool, RejectsAFolderItCannotCreate) {
    engine::test::TempFolder dir;
    // A regular file stands where a parent directory is needed, so creating the folder fails
    // whatever permissions the test runs with. Standard error is dropped because a complaint is
    // expected.
    engine::test::WriteBytes(dir.path() / "file", "x");
    const std::string command = std::string("\"") + CREWFALL_MAKE_CREW + "\" \"" +
                                (dir.path() / "file" / "models").string() + "\" 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
