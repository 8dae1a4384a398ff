#include "tools/crewmodel/CrewModel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tools/crewmodel/MeshBuilder.h"

namespace crewfall::tools {

using engine::Quaternion;
using engine::Vector3;

namespace {

// ---- Skeleton ---------------------------------------------------------------------------------
// Joints in skin order, with their parents and their rest positions in model space. The rest pose
// has no rotations, so every inverse bind matrix is a plain translation and every clip rotation is
// the joint's whole local rotation.
struct Joint {
    const char* name;
    int parent;
    Vector3 position;
};

enum JointId {
    kHips,
    kSpine,
    kNeck,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kUpperArmR,
    kLowerArmR,
    kUpperLegL,
    kLowerLegL,
    kUpperLegR,
    kLowerLegR,
};

// Proportions: 1.6 m tall; hips at 0.55 (the middle of a 0.5 m trigger capsule above the knees),
// the visor at about 1.27 so that eyes and the cone origin sit around 1.3.
const Joint kJoints[] = {
    {"Hips", -1, {0, 0.55f, 0}},
    {"Spine", kHips, {0, 0.85f, 0}},
    {"Neck", kSpine, {0, 1.15f, 0}},
    {"Head", kNeck, {0, 1.35f, 0}},
    {"UpperArm.L", kSpine, {0.40f, 1.05f, 0}},
    {"LowerArm.L", kUpperArmL, {0.42f, 0.83f, 0}},
    {"UpperArm.R", kSpine, {-0.40f, 1.05f, 0}},
    {"LowerArm.R", kUpperArmR, {-0.42f, 0.83f, 0}},
    {"UpperLeg.L", kHips, {0.15f, 0.50f, 0}},
    {"LowerLeg.L", kUpperLegL, {0.15f, 0.25f, 0}},
    {"UpperLeg.R", kHips, {-0.15f, 0.50f, 0}},
    {"LowerLeg.R", kUpperLegR, {-0.15f, 0.25f, 0}},
};
constexpr int kJointCount = int(sizeof(kJoints) / sizeof(kJoints[0]));

// Weights along a chain of joints by height: rigid below the first and above the last, blended
// linearly between neighbours.
SkinWeights ByHeight(float y, std::initializer_list<int> chainBottomToTop) {
    const int* c = chainBottomToTop.begin();
    const size_t n = chainBottomToTop.size();
    if (y <= kJoints[c[0]].position.y) return SkinWeights::Rigid(c[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float lo = kJoints[c[i]].position.y, hi = kJoints[c[i + 1]].position.y;
        if (y < hi) return SkinWeights::Blend(c[i], c[i + 1], (y - lo) / (hi - lo));
    }
    return SkinWeights::Rigid(c[n - 1]);
}

// Two joints of a limb hanging down: the upper one above the bend, the lower one below, blended
// over `band` metres around the bend.
SkinWeights Limb(float y, int upper, int lower, float band) {
    const float bend = kJoints[lower].position.y;
    return SkinWeights::Blend(upper, lower, (bend + band - y) / (2 * band));
}

void BuildMesh(MeshBuilder& mesh) {
    const int kBody = 0, kVisor = 1;
    auto trunk = [](const Vector3& p) { return ByHeight(p.y, {kHips, kSpine, kNeck, kHead}); };

    // The body is also the head: one bean from 0.38 m to 1.6 m, a little deeper than wide.
    mesh.AddCapsule(kBody, 0.36f, 0.74f, 1.24f, 16, 5, 1.0f, 0.32f / 0.36f, {}, trunk);
    // The visor bulges 7 cm out of the front, high on the bean.
    mesh.AddEllipsoid(kVisor, {0.24f, 0.13f, 0.14f}, 16, 8, 0.2f, {{0, 1.27f, 0.25f}}, trunk);
    // The backpack: a rounded box on the back.
    mesh.AddEllipsoid(kBody, {0.25f, 0.28f, 0.12f}, 12, 6, 0.6f, {{0, 0.98f, -0.34f}}, trunk);

    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;  // +x is the character's left
        const int upperArm = side == 0 ? kUpperArmL : kUpperArmR;
        const int lowerArm = side == 0 ? kLowerArmL : kLowerArmR;
        const int upperLeg = side == 0 ? kUpperLegL : kUpperLegR;
        const int lowerLeg = side == 0 ? kLowerLegL : kLowerLegR;
        // Arms hang from the shoulder, splayed 5 degrees so they clear the body.
        const Placement shoulder{kJoints[upperArm].position,
                                 Quaternion::AngleAxis(5 * s, Vector3::forward())};
        mesh.AddCapsule(kBody, 0.075f, -0.43f, 0.0f, 10, 3, 1.0f, 1.0f, shoulder,
                        [=](const Vector3& p) { return Limb(p.y, upperArm, lowerArm, 0.05f); });
        // Stubby legs: the foot's bottom on the ground, the top hidden in the body.
        const Placement hip{kJoints[upperLeg].position};
        mesh.AddCapsule(kBody, 0.12f, -0.38f, 0.0f, 12, 3, 1.0f, 1.1f, hip,
                        [=](const Vector3& p) { return Limb(p.y, upperLeg, lowerLeg, 0.07f); });
    }
    mesh.Quantize();
}

// ---- Clips ------------------------------------------------------------------------------------
// A key pose: joint rotations as degrees about x, y and z (applied z, then x, then y, in the
// parent's frame) and the hips' offset from rest. Joints a key does not list are at rest.
struct JointPose {
    int joint;
    float x, y, z;
};
struct Key {
    float time;
    Vector3 hips;
    std::vector<JointPose> joints;
};
struct Clip {
    const char* name;
    bool loop;
    std::vector<Key> keys;
};

// Signs in glTF's frame, for a character facing +z with its left on +x:
//   x > 0 leans an upright joint forward and swings a hanging limb backward (x < 0: forward);
//   y > 0 turns towards the character's left;
//   z > 0 lifts the left arm sideways (the right arm lifts with z < 0).
std::vector<Clip> Clips() {
    const Vector3 rest{0, 0, 0};
    // The tucked pose in mid-air, where JumpStart ends and JumpEnd begins.
    const Key tuckStart{0.5f,
                        {0, 0.15f, 0},
                        {{kSpine, 20, 0, 0},
                         {kUpperArmL, -60, 0, 0},
                         {kUpperArmR, -60, 0, 0},
                         {kUpperLegL, -70, 0, 0},
                         {kLowerLegL, 100, 0, 0},
                         {kUpperLegR, -70, 0, 0},
                         {kLowerLegR, 100, 0, 0}}};
    Key tuckEnd = tuckStart;
    tuckEnd.time = 0;
    const std::vector<JointPose> armsOut = {{kUpperArmL, 0, 0, 15},
                                            {kUpperArmR, 0, 0, -15},
                                            {kLowerArmL, -30, 0, 0},
                                            {kLowerArmR, -30, 0, 0}};
    auto with = [](std::vector<JointPose> a, std::initializer_list<JointPose> b) {
        a.insert(a.end(), b);
        return a;
    };
    return {
        {"Idle",
         true,
         {{0, rest, {{kUpperArmL, 0, 0, 5}, {kUpperArmR, 0, 0, -5}}},
          {1.0f,
           {0, -0.01f, 0},
           {{kSpine, 3, 0, 0}, {kNeck, -2, 0, 0}, {kUpperArmL, 0, 0, 8}, {kUpperArmR, 0, 0, -8}}},
          {2.0f, rest, {{kUpperArmL, 0, 0, 5}, {kUpperArmR, 0, 0, -5}}}}},
        {"Walk",
         true,
         {{0,
           rest,
           {{kSpine, 5, -5, 0},
            {kUpperLegL, -30, 0, 0},
            {kLowerLegL, 5, 0, 0},
            {kUpperLegR, 25, 0, 0},
            {kLowerLegR, 35, 0, 0},
            {kUpperArmL, 25, 0, 3},
            {kUpperArmR, -25, 0, -3},
            {kLowerArmL, -15, 0, 0},
            {kLowerArmR, -15, 0, 0}}},
          {0.2f,
           {0, 0.04f, 0},
           {{kSpine, 5, 0, 0},
            {kUpperLegL, 0, 0, 0},
            {kLowerLegL, 5, 0, 0},
            {kUpperLegR, -5, 0, 0},
            {kLowerLegR, 50, 0, 0},
            {kUpperArmL, 0, 0, 3},
            {kUpperArmR, 0, 0, -3},
            {kLowerArmL, -15, 0, 0},
            {kLowerArmR, -15, 0, 0}}},
          {0.4f,
           rest,
           {{kSpine, 5, 5, 0},
            {kUpperLegL, 25, 0, 0},
            {kLowerLegL, 35, 0, 0},
            {kUpperLegR, -30, 0, 0},
            {kLowerLegR, 5, 0, 0},
            {kUpperArmL, -25, 0, 3},
            {kUpperArmR, 25, 0, -3},
            {kLowerArmL, -15, 0, 0},
            {kLowerArmR, -15, 0, 0}}},
          {0.6f,
           {0, 0.04f, 0},
           {{kSpine, 5, 0, 0},
            {kUpperLegL, -5, 0, 0},
            {kLowerLegL, 50, 0, 0},
            {kUpperLegR, 0, 0, 0},
            {kLowerLegR, 5, 0, 0},
            {kUpperArmL, 0, 0, 3},
            {kUpperArmR, 0, 0, -3},
            {kLowerArmL, -15, 0, 0},
            {kLowerArmR, -15, 0, 0}}},
          {0.8f,
           rest,
           {{kSpine, 5, -5, 0},
            {kUpperLegL, -30, 0, 0},
            {kLowerLegL, 5, 0, 0},
            {kUpperLegR, 25, 0, 0},
            {kLowerLegR, 35, 0, 0},
            {kUpperArmL, 25, 0, 3},
            {kUpperArmR, -25, 0, -3},
            {kLowerArmL, -15, 0, 0},
            {kLowerArmR, -15, 0, 0}}}}},
        // The knife hand is the right one: wind up over the head, then drive forward and down.
        {"Stab",
         false,
         {{0, rest, {}},
          {0.12f,
           rest,
           {{kSpine, -8, 10, 0},
            {kUpperArmR, -160, 0, -10},
            {kLowerArmR, -40, 0, 0},
            {kUpperArmL, -20, 0, 10}}},
          {0.3f,
           {0, -0.03f, 0},
           {{kSpine, 15, -10, 0},
            {kUpperArmR, -70, 0, 0},
            {kLowerArmR, 0, 0, 0},
            {kUpperArmL, 20, 0, 15}}},
          {0.45f,
           {0, -0.03f, 0},
           {{kSpine, 12, -8, 0},
            {kUpperArmR, -75, 0, 0},
            {kLowerArmR, -5, 0, 0},
            {kUpperArmL, 15, 0, 12}}},
          {0.6f, rest, {}}}},
        // Into a vent: crouch, leap, tuck (held until the vent jump ends).
        {"JumpStart",
         false,
         {{0, rest, {}},
          {0.15f,
           {0, -0.12f, 0},
           {{kSpine, 15, 0, 0},
            {kUpperArmL, 40, 0, 0},
            {kUpperArmR, 40, 0, 0},
            {kUpperLegL, -40, 0, 0},
            {kLowerLegL, 70, 0, 0},
            {kUpperLegR, -40, 0, 0},
            {kLowerLegR, 70, 0, 0}}},
          {0.3f,
           {0, 0.25f, 0},
           {{kSpine, 0, 0, 0},
            {kUpperArmL, -150, 0, 0},
            {kUpperArmR, -150, 0, 0},
            {kUpperLegL, -10, 0, 0},
            {kLowerLegL, 10, 0, 0},
            {kUpperLegR, -10, 0, 0},
            {kLowerLegR, 10, 0, 0}}},
          tuckStart}},
        // Out of a vent: from the tuck, stretch, land in a crouch, stand.
        {"JumpEnd",
         false,
         {tuckEnd,
          {0.15f,
           {0, 0.05f, 0},
           {{kSpine, 5, 0, 0},
            {kUpperArmL, -90, 0, 0},
            {kUpperArmR, -90, 0, 0},
            {kUpperLegL, -20, 0, 0},
            {kLowerLegL, 20, 0, 0},
            {kUpperLegR, -20, 0, 0},
            {kLowerLegR, 20, 0, 0}}},
          {0.3f,
           {0, -0.12f, 0},
           {{kSpine, 15, 0, 0},
            {kUpperArmL, 0, 0, 40},
            {kUpperArmR, 0, 0, -40},
            {kUpperLegL, -40, 0, 0},
            {kLowerLegL, 70, 0, 0},
            {kUpperLegR, -40, 0, 0},
            {kLowerLegR, 70, 0, 0}}},
          {0.5f, rest, {}}}},
        // Arms up, swaying and hopping from foot to foot.
        {"VictoryDance",
         true,
         {{0,
           rest,
           {{kSpine, 0, 0, -10},
            {kNeck, 0, 0, 8},
            {kUpperArmL, 0, 0, 150},
            {kUpperArmR, 0, 0, -150}}},
          {0.4f,
           {0, 0.1f, 0},
           {{kSpine, 0, 20, 0},
            {kNeck, 0, 0, 0},
            {kUpperArmL, 0, 0, 120},
            {kUpperArmR, 0, 0, -170},
            {kUpperLegL, -30, 0, 0},
            {kLowerLegL, 50, 0, 0}}},
          {0.8f,
           rest,
           {{kSpine, 0, 0, 10},
            {kNeck, 0, 0, -8},
            {kUpperArmL, 0, 0, 150},
            {kUpperArmR, 0, 0, -150}}},
          {1.2f,
           {0, 0.1f, 0},
           {{kSpine, 0, -20, 0},
            {kNeck, 0, 0, 0},
            {kUpperArmL, 0, 0, 170},
            {kUpperArmR, 0, 0, -120},
            {kUpperLegR, -30, 0, 0},
            {kLowerLegR, 50, 0, 0}}},
          {1.6f,
           rest,
           {{kSpine, 0, 0, -10},
            {kNeck, 0, 0, 8},
            {kUpperArmL, 0, 0, 150},
            {kUpperArmR, 0, 0, -150}}}}},
        // Caught: both hands go up and stay there.
        {"HandsUp",
         false,
         {{0, rest, {}},
          {0.25f,
           {0, -0.02f, 0},
           {{kSpine, -8, 0, 0},
            {kNeck, -10, 0, 0},
            {kUpperArmL, -10, 0, 160},
            {kUpperArmR, -10, 0, -160},
            {kLowerArmL, 0, 0, 10},
            {kLowerArmR, 0, 0, -10}}},
          {0.6f,
           {0, -0.02f, 0},
           {{kSpine, -6, 0, 0},
            {kNeck, -8, 0, 0},
            {kUpperArmL, -10, 0, 165},
            {kUpperArmR, -10, 0, -165},
            {kLowerArmL, 0, 0, 5},
            {kLowerArmR, 0, 0, -5}}}}},
        // Looking around: the neck sweeps left and right (the vision cone follows the neck).
        {"Surprised",
         true,
         {{0, rest, with(armsOut, {{kNeck, 0, 0, 0}, {kSpine, 0, 0, 0}})},
          {0.75f, rest, with(armsOut, {{kNeck, 0, 50, 0}, {kSpine, 0, 10, 0}})},
          {1.5f, rest, with(armsOut, {{kNeck, 0, 0, 0}, {kSpine, 0, 0, 0}})},
          {2.25f, rest, with(armsOut, {{kNeck, 0, -50, 0}, {kSpine, 0, -10, 0}})},
          {3.0f, rest, with(armsOut, {{kNeck, 0, 0, 0}, {kSpine, 0, 0, 0}})}}},
        // Typing at a station: both hands forward, tapping in turn, head bowed to the screen.
        {"Working",
         true,
         {{0,
           rest,
           {{kSpine, 5, 0, 0},
            {kNeck, 10, 0, 0},
            {kUpperArmL, -55, 0, -10},
            {kLowerArmL, -35, 0, 0},
            {kUpperArmR, -55, 0, 10},
            {kLowerArmR, -35, 0, 0}}},
          {0.3f,
           rest,
           {{kSpine, 5, 0, 0},
            {kNeck, 10, -8, 0},
            {kUpperArmL, -62, 0, -10},
            {kLowerArmL, -28, 0, 0},
            {kUpperArmR, -50, 0, 10},
            {kLowerArmR, -40, 0, 0}}},
          {0.6f,
           rest,
           {{kSpine, 5, 0, 0},
            {kNeck, 10, 0, 0},
            {kUpperArmL, -55, 0, -10},
            {kLowerArmL, -35, 0, 0},
            {kUpperArmR, -55, 0, 10},
            {kLowerArmR, -35, 0, 0}}},
          {0.9f,
           rest,
           {{kSpine, 5, 0, 0},
            {kNeck, 10, 8, 0},
            {kUpperArmL, -50, 0, -10},
            {kLowerArmL, -40, 0, 0},
            {kUpperArmR, -62, 0, 10},
            {kLowerArmR, -28, 0, 0}}},
          {1.2f,
           rest,
           {{kSpine, 5, 0, 0},
            {kNeck, 10, 0, 0},
            {kUpperArmL, -55, 0, -10},
            {kLowerArmL, -35, 0, 0},
            {kUpperArmR, -55, 0, 10},
            {kLowerArmR, -35, 0, 0}}}}},
        // The legs of a cut body buckle and it sinks to its knees (held at the end).
        {"DeathLegs",
         false,
         {{0, rest, {}},
          {0.3f,
           {0, -0.1f, 0},
           {{kHips, -10, 0, 0},
            {kSpine, 15, 0, 0},
            {kUpperLegL, -30, 0, 5},
            {kLowerLegL, 60, 0, 0},
            {kUpperLegR, -30, 0, -5},
            {kLowerLegR, 60, 0, 0}}},
          {0.7f,
           {0, -0.3f, 0},
           {{kHips, 5, 0, 0},
            {kSpine, 30, 0, 0},
            {kNeck, 15, 0, 0},
            {kUpperLegL, -80, 0, 10},
            {kLowerLegL, 100, 0, 0},
            {kUpperLegR, -80, 0, -10},
            {kLowerLegR, 100, 0, 0}}},
          {1.0f,
           {0, -0.32f, 0},
           {{kHips, 0, 0, 0},
            {kSpine, 35, 0, 0},
            {kNeck, 20, 0, 0},
            {kUpperLegL, -85, 0, 10},
            {kLowerLegL, 105, 0, 0},
            {kUpperLegR, -85, 0, -10},
            {kLowerLegR, 105, 0, 0}}}}},
        // Seeing the impostor: a startled hop back with the hands flying up, then a frozen,
        // fearful stance (held at the end).
        {"Alarmed",
         false,
         {{0, rest, {}},
          {0.12f,
           {0, 0.08f, 0},
           {{kSpine, -15, 0, 0},
            {kNeck, -15, 0, 0},
            {kUpperArmL, -30, 0, 100},
            {kUpperArmR, -30, 0, -100},
            {kLowerArmL, -60, 0, 0},
            {kLowerArmR, -60, 0, 0},
            {kUpperLegL, -20, 0, 0},
            {kLowerLegL, 30, 0, 0}}},
          {0.35f,
           rest,
           {{kSpine, -10, 0, 0},
            {kNeck, -8, 0, 0},
            {kUpperArmL, -20, 0, 80},
            {kUpperArmR, -20, 0, -80},
            {kLowerArmL, -70, 0, 0},
            {kLowerArmR, -70, 0, 0},
            {kUpperLegL, 0, 0, 0},
            {kLowerLegL, 0, 0, 0}}},
          {0.8f,
           rest,
           {{kSpine, -5, 0, 0},
            {kNeck, -5, 0, 0},
            {kUpperArmL, -40, 0, 40},
            {kUpperArmR, -40, 0, -40},
            {kLowerArmL, -80, 0, 0},
            {kLowerArmR, -80, 0, 0},
            {kUpperLegL, 0, 0, 0},
            {kLowerLegL, 0, 0, 0}}}}},
    };
}

Quaternion KeyRotation(const JointPose& p) {
    return Quaternion::AngleAxis(p.y, Vector3::up()) *
           Quaternion::AngleAxis(p.x, Vector3::right()) *
           Quaternion::AngleAxis(p.z, Vector3::forward());
}

// Unit quaternion components rounded to 1/65536: stable across maths libraries, still unit
// length to about 1e-5.
float QuantizeUnit(float v) {
    const float q = std::round(v * 65536.0f) / 65536.0f;
    return q == 0.0f ? 0.0f : q;
}

void AddClip(GltfBuilder& out, const Clip& clip, int firstJointNode) {
    tinygltf::Animation anim;
    anim.name = clip.name;
    tinygltf::Value::Object extras;
    extras["loop"] = tinygltf::Value(clip.loop);
    anim.extras = tinygltf::Value(extras);

    std::vector<float> times;
    for (const Key& k : clip.keys) times.push_back(GltfBuilder::Quantize(k.time));
    const int input = out.AddScalars(times);

    auto addChannel = [&](int joint, const char* path, int output) {
        tinygltf::AnimationSampler sampler;
        sampler.input = input;
        sampler.output = output;
        sampler.interpolation = "LINEAR";
        anim.samplers.push_back(sampler);
        tinygltf::AnimationChannel channel;
        channel.sampler = int(anim.samplers.size()) - 1;
        channel.target_node = firstJointNode + joint;
        channel.target_path = path;
        anim.channels.push_back(channel);
    };

    // One rotation channel for each joint any key moves, in joint order.
    for (int j = 0; j < kJointCount; ++j) {
        bool used = false;
        for (const Key& k : clip.keys)
            for (const JointPose& p : k.joints) used |= p.joint == j;
        if (!used) continue;
        std::vector<float> values;
        Quaternion previous = Quaternion::identity();
        for (const Key& k : clip.keys) {
            JointPose pose{j, 0, 0, 0};
            for (const JointPose& p : k.joints)
                if (p.joint == j) pose = p;
            Quaternion q = KeyRotation(pose);
            // Neighbouring keys on the same hemisphere, so interpolation takes the short way.
            if (Quaternion::Dot(q, previous) < 0) q = -q;
            previous = q;
            values.insert(values.end(), {QuantizeUnit(q.x), QuantizeUnit(q.y), QuantizeUnit(q.z),
                                         QuantizeUnit(q.w)});
        }
        addChannel(j, "rotation", out.AddVec4(values, false));
    }
    // The hips carry the body's bounce and drop.
    bool moves = false;
    for (const Key& k : clip.keys) moves |= k.hips != Vector3::zero();
    if (moves) {
        std::vector<Vector3> positions;
        for (const Key& k : clip.keys)
            positions.push_back(GltfBuilder::Quantize(kJoints[kHips].position + k.hips));
        addChannel(kHips, "translation", out.AddVec3(positions, false, false));
    }
    out.model().animations.push_back(std::move(anim));
}

tinygltf::Value Strings(std::initializer_list<const char*> items) {
    tinygltf::Value::Array a;
    for (const char* s : items) a.emplace_back(std::string(s));
    return tinygltf::Value(a);
}

}  // namespace

const std::vector<std::string>& CrewModel::JointNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Joint& j : kJoints) n.push_back(j.name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& CrewModel::ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Clip& c : Clips()) n.push_back(c.name);
        return n;
    }();
    return names;
}

void CrewModel::Build(GltfBuilder& out) {
    tinygltf::Model& m = out.model();
    m.asset.generator = "crewfall_make_crew";
    tinygltf::Value::Object info;
    info["up"] = tinygltf::Value(std::string("+y"));
    info["facing"] = tinygltf::Value(std::string("+z"));
    info["left"] = tinygltf::Value(std::string("+x"));
    info["units"] = tinygltf::Value(std::string("metres"));
    info["height"] = tinygltf::Value(1.6);
    info["materialSlots"] = Strings({"Body", "Visor"});
    m.asset.extras = tinygltf::Value(info);

    const double body[4] = {0.77, 0.12, 0.12, 1.0};
    const double visor[4] = {0.62, 0.85, 0.95, 1.0};
    out.AddMaterial("Body", body, 0.0, 0.6);
    out.AddMaterial("Visor", visor, 0.1, 0.2);

    MeshBuilder geometry(2);
    BuildMesh(geometry);
    const int position = out.AddVec3(geometry.positions(), true);
    const int normal = out.AddVec3(geometry.normals(), false);
    std::vector<std::uint8_t> joints;
    std::vector<float> weights;
    for (const SkinWeights& w : geometry.weights()) {
        joints.insert(joints.end(), w.joints.begin(), w.joints.end());
        weights.insert(weights.end(), w.weights.begin(), w.weights.end());
    }
    const int jointAccessor = out.AddJoints(joints);
    const int weightAccessor = out.AddVec4(weights, true);

    // Both slots share the vertices; each has its own triangles and material.
    tinygltf::Mesh mesh;
    mesh.name = "CrewBody";
    for (int slot = 0; slot < geometry.slotCount(); ++slot) {
        tinygltf::Primitive p;
        p.attributes = {{"POSITION", position},
                        {"NORMAL", normal},
                        {"JOINTS_0", jointAccessor},
                        {"WEIGHTS_0", weightAccessor}};
        p.indices = out.AddIndices(geometry.triangles(slot));
        p.material = slot;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(p);
    }
    m.meshes.push_back(mesh);

    // Nodes: 0 the root, 1 the skinned mesh, 2.. the joints in skin order.
    const int firstJoint = 2;
    tinygltf::Node root;
    root.name = "Crew";
    root.children = {1, firstJoint + kHips};
    m.nodes.push_back(root);
    tinygltf::Node bodyNode;
    bodyNode.name = "CrewBody";
    bodyNode.mesh = 0;
    bodyNode.skin = 0;
    m.nodes.push_back(bodyNode);
    for (int j = 0; j < kJointCount; ++j) {
        tinygltf::Node n;
        n.name = kJoints[j].name;
        const Vector3 parentAt =
            kJoints[j].parent < 0 ? Vector3::zero() : kJoints[kJoints[j].parent].position;
        const Vector3 local = GltfBuilder::Quantize(kJoints[j].position - parentAt);
        n.translation = {local.x, local.y, local.z};
        for (int c = 0; c < kJointCount; ++c)
            if (kJoints[c].parent == j) n.children.push_back(firstJoint + c);
        m.nodes.push_back(n);
    }

    std::vector<float> inverseBind;
    tinygltf::Skin skin;
    skin.name = "CrewSkeleton";
    skin.skeleton = firstJoint + kHips;
    for (int j = 0; j < kJointCount; ++j) {
        skin.joints.push_back(firstJoint + j);
        const Vector3 p = GltfBuilder::Quantize(kJoints[j].position);
        const float ibm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1};
        for (float f : ibm) inverseBind.push_back(f == 0.0f ? 0.0f : f);
    }
    skin.inverseBindMatrices = out.AddMat4(inverseBind);
    m.skins.push_back(skin);

    for (const Clip& clip : Clips()) AddClip(out, clip, firstJoint);

    tinygltf::Scene scene;
    scene.name = "Crew";
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
}

}  // namespace crewfall::tools
