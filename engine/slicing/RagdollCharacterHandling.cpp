#include "engine/slicing/RagdollCharacterHandling.h"

#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/slicing/Counterpart.h"

namespace engine {

RagdollCharacterHandling::RagdollCharacterHandling(GameObject& root, const Plane& plane,
                                                   std::span<Collider* const> colliders)
    : plane_(plane), root_(&root) {
    const std::vector<Rigidbody*> rigidbodies = root.GetComponentsInChildren<Rigidbody>(true);
    const std::vector<CharacterJoint*> joints = root.GetComponentsInChildren<CharacterJoint>(true);
    bodies_.reserve(rigidbodies.size());
    parts_.reserve(colliders.size());
    joints_.reserve(joints.size());
    for (Rigidbody* rb : rigidbodies) {
        if (rb->gameObject() == &root || rb->destroyRequested()) continue;
        bodies_.push_back(Body{rb, rb->transform()->position(), {}, false});
    }
    for (Collider* c : colliders) {
        if (!c || c->gameObject() == &root || c->destroyRequested()) continue;
        parts_.push_back(Part{c, c->geometry().center, BodyGoverning(*c->gameObject()), false});
    }
    for (CharacterJoint* j : joints) {
        if (j->destroyRequested()) continue;
        Joint info;
        info.joint = j;
        info.body = BodyGoverning(*j->gameObject());
        info.connected = j->connectedBody ? BodyIndexOf(j->connectedBody.get()) : -1;
        joints_.push_back(info);
    }
}

int RagdollCharacterHandling::BodyIndexOf(const Rigidbody* rb) const {
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rb == rb) return int(i);
    return -1;
}

bool RagdollCharacterHandling::JointIsRemoved(const CharacterJoint* joint) const {
    for (const Joint& j : joints_)
        if (j.joint == joint) return j.removed;
    return false;
}

// The nearest recorded body at or above `object`, below the root.
int RagdollCharacterHandling::BodyGoverning(const GameObject& object) const {
    for (const Transform* t = object.transform(); t && t->gameObject() != root_; t = t->parent())
        if (const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            const int i = BodyIndexOf(rb);
            if (i >= 0) return i;
        }
    return -1;
}

int RagdollCharacterHandling::AddSkin(const SkinnedMeshRenderer& renderer) {
    Skin skin;
    skin.governingBody.reserve(renderer.bones.size());
    skin.bonePosition.reserve(renderer.bones.size());
    for (const Ref<Transform>& bone : renderer.bones) {
        skin.governingBody.push_back(bone ? BodyGoverning(*bone->gameObject()) : -1);
        skin.bonePosition.push_back(bone ? bone->position() : Vector3::zero());
    }
    skins_.push_back(std::move(skin));
    return int(skins_.size()) - 1;
}

void RagdollCharacterHandling::Split() {
    std::vector<int> partCount(bodies_.size(), 0);
    for (const Part& p : parts_)
        if (p.body >= 0) {
            bodies_[size_t(p.body)].center += p.center;
            ++partCount[size_t(p.body)];
        }
    for (size_t b = 0; b < bodies_.size(); ++b) {
        Body& body = bodies_[b];
        body.center = partCount[b] ? body.center / float(partCount[b]) : body.position;
        body.positive = plane_.GetSide(body.center);
    }
    for (Part& p : parts_)
        p.positive = p.body >= 0 ? bodies_[size_t(p.body)].positive : plane_.GetSide(p.center);
    for (Joint& j : joints_) {
        j.positive = j.body >= 0 && bodies_[size_t(j.body)].positive;
        j.removed = j.body >= 0 && j.connected >= 0 &&
                    bodies_[size_t(j.body)].positive != bodies_[size_t(j.connected)].positive;
    }
    for (Skin& skin : skins_) {
        const size_t n = skin.governingBody.size();
        for (int side = 0; side < 2; ++side) {
            auto stays = [&](size_t bone) {
                const int g = skin.governingBody[bone];
                return g < 0 || bodies_[size_t(g)].positive == (side == 1);
            };
            std::vector<int>& remap = skin.remap[side];
            remap.assign(n, -1);
            for (size_t i = 0; i < n; ++i) {
                if (stays(i)) continue;
                float best = std::numeric_limits<float>::infinity();
                for (size_t k = 0; k < n; ++k) {
                    if (!stays(k) || skin.governingBody[k] < 0) continue;
                    const float d = (skin.bonePosition[k] - skin.bonePosition[i]).sqrMagnitude();
                    if (d < best) best = d, remap[i] = int(k);
                }
            }
        }
    }
}

const std::vector<int>& RagdollCharacterHandling::BoneRemap(int skin, bool positive) const {
    return skins_.at(size_t(skin)).remap[positive ? 1 : 0];
}

void RagdollCharacterHandling::RemoveOtherSide(GameObject& piece, GameObject& original,
                                               bool positive) const {
    // Every counterpart is found before anything goes, since removals shift the places. Joints
    // go first: they hold on to the bodies that follow.
    std::vector<Component*> doomed;
    doomed.reserve(joints_.size() + parts_.size() + bodies_.size());
    const bool same = &piece == &original;
    std::optional<Counterparts<CharacterJoint>> joints;
    std::optional<Counterparts<Collider>> colliders;
    std::optional<Counterparts<Rigidbody>> bodies;
    if (!same) {
        joints.emplace(original, piece);
        colliders.emplace(original, piece);
        bodies.emplace(original, piece);
    }
    auto mark = [&](const auto& counterparts, auto* c) {
        if (auto* found = same ? c : counterparts->Of(c)) doomed.push_back(found);
    };
    for (const Joint& j : joints_)
        if (j.joint && (j.removed || j.positive != positive)) mark(joints, j.joint.get());
    for (const Part& p : parts_)
        if (p.collider && p.positive != positive) mark(colliders, p.collider.get());
    for (const Body& b : bodies_)
        if (b.rb && b.positive != positive) mark(bodies, b.rb.get());
    for (Component* c : doomed) DestroyImmediate(c);
}

void RagdollCharacterHandling::Apply(GameObject& negative, GameObject& positive) const {
    // The copy is searched through the original's components, so it goes first.
    RemoveOtherSide(positive, negative, true);
    RemoveOtherSide(negative, negative, false);
}

}  // namespace engine
