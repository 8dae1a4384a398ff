#pragma once
// A stand-in crew member built in code for render benchmarks and demos: a rounded-box body with a
// visor and a backpack, arms and legs, skinned to seven bones (Hips, Spine, Head, ArmL, ArmR, LegL,
// LegR), one bone per part, sharing one mesh between every member as the real model does.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace bench_render {

struct CrewRig {
    enum Bone { Hips, Spine, Head, ArmL, ArmR, LegL, LegR, kBoneCount };
    /// Rest positions of the bones in the character's space.
    static constexpr float kRest[kBoneCount][3] = {
        {0, 0.9f, 0},      {0, 1.2f, 0},      {0, 1.55f, 0},   {-0.45f, 1.35f, 0},
        {0.45f, 1.35f, 0}, {-0.2f, 0.75f, 0}, {0.2f, 0.75f, 0}};
    static constexpr int kParent[kBoneCount] = {-1, Hips, Spine, Spine, Spine, Hips, Hips};

    /// The shared mesh: boxes in character space, each weighted fully to its bone.
    static std::unique_ptr<engine::Mesh> BuildMesh() {
        using engine::Vector3;
        std::vector<Vector3> v, n;
        std::vector<engine::BoneWeight> w;
        std::vector<std::uint32_t> body, visor;
        auto box = [&](Vector3 lo, Vector3 hi, int bone, std::vector<std::uint32_t>& tris) {
            const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            for (int a = 0; a < 3; ++a) {
                for (int s = -1; s <= 1; s += 2) {
                    const Vector3 normal = axes[a] * float(s);
                    const Vector3 u = axes[(a + 1) % 3], t = axes[(a + 2) % 3];
                    const std::uint32_t base = std::uint32_t(v.size());
                    const float c[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                    for (const auto& k : c) {
                        Vector3 p = (lo + hi) * 0.5f + Vector3::Scale(normal, (hi - lo) * 0.5f) +
                                    Vector3::Scale(u * k[0] + t * k[1], (hi - lo) * 0.5f);
                        v.push_back(p);
                        n.push_back(normal);
                        engine::BoneWeight bw;
                        bw.boneIndex = {bone, 0, 0, 0};
                        bw.weight = {1, 0, 0, 0};
                        w.push_back(bw);
                    }
                    // Clockwise seen from outside: flip the order on faces whose frame is mirrored.
                    const bool flip = Vector3::Dot(Vector3::Cross(u, t), normal) > 0;
                    const std::uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                    const std::uint32_t r[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
                    tris.insert(tris.end(), flip ? r : q, (flip ? r : q) + 6);
                }
            }
        };
        box({-0.35f, 0.8f, -0.3f}, {0.35f, 1.45f, 0.3f}, Spine, body);    // torso
        box({-0.32f, 1.45f, -0.28f}, {0.32f, 1.8f, 0.28f}, Head, body);   // head
        box({-0.22f, 1.5f, 0.26f}, {0.22f, 1.68f, 0.36f}, Head, visor);   // visor
        box({-0.28f, 0.95f, -0.45f}, {0.28f, 1.4f, -0.3f}, Spine, body);  // backpack
        box({-0.55f, 0.95f, -0.1f}, {-0.36f, 1.4f, 0.1f}, ArmL, body);
        box({0.36f, 0.95f, -0.1f}, {0.55f, 1.4f, 0.1f}, ArmR, body);
        box({-0.3f, 0.0f, -0.15f}, {-0.06f, 0.8f, 0.15f}, LegL, body);
        box({0.06f, 0.0f, -0.15f}, {0.3f, 0.8f, 0.15f}, LegR, body);
        auto mesh = std::make_unique<engine::Mesh>();
        mesh->SetName("Crew");
        mesh->SetVertices(v);
        mesh->SetNormals(n);
        mesh->SetBoneWeights(w);
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles(body, 0);
        mesh->SetTriangles(visor, 1);
        std::vector<engine::Matrix4x4> bind;
        for (const auto& p : kRest)
            bind.push_back(
                engine::Matrix4x4::Translate(engine::Vector3(p[0], p[1], p[2])).inverse());
        mesh->SetBindposes(bind);
        return mesh;
    }

    engine::GameObject* root = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    std::vector<engine::Transform*> bones;

    /// One member at `position` facing `yaw` degrees, its body in `body`, its visor in `visor`.
    static CrewRig Spawn(engine::Mesh* mesh, engine::Material* body, engine::Material* visor,
                         engine::Vector3 position, float yaw) {
        CrewRig rig;
        rig.root = engine::GameObject::Create("Crew");
        rig.root->transform()->SetPosition(position);
        rig.root->transform()->SetEulerAngles(engine::Vector3(0, yaw, 0));
        const char* names[kBoneCount] = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};
        for (int b = 0; b < kBoneCount; ++b) {
            engine::GameObject* go = engine::GameObject::Create(names[b]);
            engine::Transform* parent =
                kParent[b] < 0 ? rig.root->transform() : rig.bones[size_t(kParent[b])];
            go->transform()->SetParent(parent, false);
            const float* p = kRest[b];
            const float* q = kParent[b] < 0 ? nullptr : kRest[kParent[b]];
            go->transform()->SetLocalPosition(
                q ? engine::Vector3(p[0] - q[0], p[1] - q[1], p[2] - q[2])
                  : engine::Vector3(p[0], p[1], p[2]));
            rig.bones.push_back(go->transform());
        }
        rig.renderer = rig.root->AddComponent<engine::SkinnedMeshRenderer>();
        rig.renderer->sharedMesh = mesh;
        for (engine::Transform* t : rig.bones) rig.renderer->bones.emplace_back(t);
        rig.renderer->rootBone = rig.bones[Hips];
        rig.renderer->SetSharedMaterials({body, visor});
        return rig;
    }

    /// A walk-like swing of arms and legs at phase `t` (seconds).
    void Pose(float t) const {
        const float swing = 35.0f * std::sin(t * 6.0f);
        bones[ArmL]->SetLocalEulerAngles(engine::Vector3(swing, 0, 0));
        bones[ArmR]->SetLocalEulerAngles(engine::Vector3(-swing, 0, 0));
        bones[LegL]->SetLocalEulerAngles(engine::Vector3(-swing, 0, 0));
        bones[LegR]->SetLocalEulerAngles(engine::Vector3(swing, 0, 0));
        bones[Head]->SetLocalEulerAngles(engine::Vector3(0, 10.0f * std::sin(t * 2.0f), 0));
    }
};

}  // namespace bench_render
