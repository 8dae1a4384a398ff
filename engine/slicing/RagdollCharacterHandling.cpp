/*
 * Divides a character's physics components and skinned bones between two pieces, by the side of a
 * plane on which each governing body falls. Record turns the object tree into flat lists linked by
 * index, and AddSkin adds bones through the same upward search. Split works on those indices and
 * stored positions, and BoneRemap and RemoveOtherSide read its verdicts. AddSkin belongs between
 * Record and Split, since each step reads what the earlier ones stored.
 */
#include "engine/slicing/RagdollCharacterHandling.h"

#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

RagdollCharacterHandling::RagdollCharacterHandling(GameObject& root, const Plane& plane,
                                                   std::span<Collider* const> colliders) {
    Record(root, plane, colliders);
}

// Bodies must be listed before colliders and joints, because BodyGoverning and BodyIndexOf search
// bodies_ and the links are kept as indices into it. Resetting skinCount_ restarts the skin
// indices at 0.
void RagdollCharacterHandling::Record(GameObject& root, const Plane& plane,
                                      std::span<Collider* const> colliders) {
    plane_ = plane;
    root_ = &root;
    bodies_.clear();
    parts_.clear();
    joints_.clear();
    skinCount_ = 0;
    std::vector<Rigidbody*>& rigidbodies = foundBodies_;
    std::vector<CharacterJoint*>& joints = foundJoints_;
    root.GetComponentsInChildren<Rigidbody>(rigidbodies, true);
    root.GetComponentsInChildren<CharacterJoint>(joints, true);
    // Apply's lists, with room for the trees as they are now (the copy is made like the original).
    jointCounterparts_.Reserve(joints.size());
    colliderCounterparts_.Reserve(colliders.size());
    bodyCounterparts_.Reserve(rigidbodies.size());
    doomed_.reserve(joints.size() + colliders.size() + rigidbodies.size());
    bodies_.reserve(rigidbodies.size());
    parts_.reserve(colliders.size());
    joints_.reserve(joints.size());
    for (Rigidbody* rb : rigidbodies) {
        if (rb->gameObject() == &root || rb->destroyRequested()) continue;
        // The centre starts at zero because Split adds the collider centres onto it, so one
        // recording is good for one Split.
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
        // -1 stands for no connected body as well as for an unrecorded one, such as the root's;
        // Split never marks such a joint as removed.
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
    // The walk goes on past a body that was not recorded, so an object under one belongs to the
    // next recorded body above it.
    for (const Transform* t = object.transform(); t && t->gameObject() != root_; t = t->parent())
        if (const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            const int i = BodyIndexOf(rb);
            if (i >= 0) return i;
        }
    return -1;
}

int RagdollCharacterHandling::AddSkin(const SkinnedMeshRenderer& renderer) {
    if (skins_.size() <= skinCount_) skins_.emplace_back();
    Skin& skin = skins_[skinCount_];
    skin.governingBody.clear();
    skin.bonePosition.clear();
    for (auto& remap : skin.remap) remap.clear();
    // A null bone still gets an entry, which keeps the lists in step with the renderer's bone
    // indices; with body -1 it is neither moved nor chosen as a target.
    for (const Ref<Transform>& bone : renderer.bones) {
        skin.governingBody.push_back(bone ? BodyGoverning(*bone->gameObject()) : -1);
        skin.bonePosition.push_back(bone ? bone->position() : Vector3::zero());
    }
    return int(skinCount_++);
}

void RagdollCharacterHandling::Split() {
    std::vector<int>& partCount = partCount_;
    partCount.assign(bodies_.size(), 0);
    for (const Part& p : parts_)
        if (p.body >= 0) {
            bodies_[size_t(p.body)].center += p.center;
            ++partCount[size_t(p.body)];
        }
    for (size_t b = 0; b < bodies_.size(); ++b) {
        Body& body = bodies_[b];
        // Collider centres at x = 1 and x = 4 average to 2.5, so a plane at x = 2 facing +x sends
        // the body and both colliders to the positive piece. Without colliders the body's own
        // position decides.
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
    for (size_t s = 0; s < skinCount_; ++s) {
        Skin& skin = skins_[s];
        const size_t n = skin.governingBody.size();
        for (int side = 0; side < 2; ++side) {
            auto stays = [&](size_t bone) {
                const int g = skin.governingBody[bone];
                return g < 0 || bodies_[size_t(g)].positive == (side == 1);
            };
            std::vector<int>& remap = skin.remap[side];
            remap.assign(n, -1);
            // With governed bones at x = 0, 1 and 3, and only the last on the positive side, the
            // negative remap is {-1, -1, 1} (squared distance 4 beats 9) and the positive one {2,
            // 2, -1}. Bones without a body are no targets, a tie keeps the lower index, and a bone
            // with no target stays at -1.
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
    // Checked against skinCount_, as entries of skins_ past it may hold remaps of an earlier cut.
    if (skin < 0 || size_t(skin) >= skinCount_) throw std::out_of_range("no such skin");
    return skins_[size_t(skin)].remap[positive ? 1 : 0];
}

void RagdollCharacterHandling::RemoveOtherSide(GameObject& piece, GameObject& original,
                                               bool positive) {
    // Every counterpart is found before anything goes, since removals shift the places. Joints
    // go first: they hold on to the bodies that follow.
    std::vector<Component*>& doomed = doomed_;
    doomed.clear();
    const bool same = &piece == &original;
    if (!same) {
        jointCounterparts_.Gather(original, piece);
        colliderCounterparts_.Gather(original, piece);
        bodyCounterparts_.Gather(original, piece);
    }
    auto mark = [&](const auto& counterparts, auto* c) {
        if (auto* found = same ? c : counterparts.Of(c)) doomed.push_back(found);
    };
    for (const Joint& j : joints_)
        if (j.joint && (j.removed || j.positive != positive))
            mark(jointCounterparts_, j.joint.get());
    for (const Part& p : parts_)
        if (p.collider && p.positive != positive) mark(colliderCounterparts_, p.collider.get());
    for (const Body& b : bodies_)
        if (b.rb && b.positive != positive) mark(bodyCounterparts_, b.rb.get());
    for (Component* c : doomed) DestroyImmediate(c);
    doomed.clear();
}

void RagdollCharacterHandling::Apply(GameObject& negative, GameObject& positive) {
    // The copy is searched through the original's components, so it goes first.
    RemoveOtherSide(positive, negative, true);
    // Here piece and original are the same object, so the recorded components are marked directly,
    // without gathering counterparts.
    RemoveOtherSide(negative, negative, false);
}

}  // namespace engine
