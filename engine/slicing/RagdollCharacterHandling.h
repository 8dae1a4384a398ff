#pragma once
// RagdollCharacterHandling: splits a ragdoll between the two pieces of a cut character. Each
// rigid body goes to the side its colliders' centre lies on, its colliders and joints with it; a
// collider without a body goes by its own centre; a joint whose two bodies land on different
// sides is removed from both pieces. The root object's own body and colliders stay on both pieces
// (both pieces are, at their root, the character).
//
// Skinned meshes cut along with the ragdoll are re-weighted per piece: a bone whose body went to
// the other piece would no longer move with this one (it would hang from the root), so its weights
// move to the nearest bone whose body stayed. Bones no body governs keep their weights.
//
// Three phases, on the threads the kit runs them on: the constructor and AddSkin record positions
// and references (main thread, at the request); Split decides (worker thread, plain data only);
// Apply removes from each piece what went to the other (main thread, when the pieces exist).
//
// One handling can serve cut after cut of the same character (Record starts over): its lists keep
// their storage, so a character that keeps its handling records, splits and applies without
// allocating. It must not be recorded again while a cut that carries it is in flight.

#include <span>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"
#include "engine/slicing/Counterpart.h"

namespace engine {

class CharacterJoint;
class Collider;
class Component;
class GameObject;
class Rigidbody;
class SkinnedMeshRenderer;

class RagdollCharacterHandling {
public:
    /// Records the ragdoll under `root`: the given colliders (normally all at or below it), the
    /// rigid bodies and the character joints at or below it.
    RagdollCharacterHandling(GameObject& root, const Plane& plane,
                             std::span<Collider* const> colliders);
    /// Nothing recorded yet: Record comes first.
    RagdollCharacterHandling() = default;

    /// Forgets the last cut and records the ragdoll as the constructor does.
    void Record(GameObject& root, const Plane& plane, std::span<Collider* const> colliders);

    /// Records the bones of a skinned renderer that is cut; returns its skin index.
    int AddSkin(const SkinnedMeshRenderer& renderer);

    /// Decides every side (worker thread).
    void Split();

    /// For skin `skin` on the given piece: per bone, the bone its weights move to, or -1.
    const std::vector<int>& BoneRemap(int skin, bool positive) const;

    /// Removes from `negative` (the original) and `positive` (its copy) what went to the other
    /// piece, and the joints that were split.
    void Apply(GameObject& negative, GameObject& positive);

    // What Split decided, for tools and tests.
    int bodyCount() const { return int(bodies_.size()); }
    bool BodyIsPositive(int body) const { return bodies_[size_t(body)].positive; }
    int BodyIndexOf(const Rigidbody* rb) const;
    bool JointIsRemoved(const CharacterJoint* joint) const;

private:
    struct Body {
        Ref<Rigidbody> rb;
        Vector3 position;
        Vector3 center;
        bool positive = false;
    };
    struct Part {
        Ref<Collider> collider;
        Vector3 center;
        int body = -1;
        bool positive = false;
    };
    struct Joint {
        Ref<CharacterJoint> joint;
        int body = -1;
        int connected = -1;
        bool removed = false;
        bool positive = false;
    };
    struct Skin {
        std::vector<int> governingBody;  // per bone: the body that moves it, or -1
        std::vector<Vector3> bonePosition;
        std::vector<int> remap[2];  // [0] negative piece, [1] positive piece
    };

    int BodyGoverning(const GameObject& object) const;
    void RemoveOtherSide(GameObject& piece, GameObject& original, bool positive);

    Plane plane_;
    const GameObject* root_ = nullptr;
    std::vector<Body> bodies_;
    std::vector<Part> parts_;
    std::vector<Joint> joints_;
    // The first skinCount_ are this cut's; the others keep their storage for the next.
    std::vector<Skin> skins_;
    size_t skinCount_ = 0;
    // Working lists, kept between cuts.
    std::vector<Rigidbody*> foundBodies_;
    std::vector<CharacterJoint*> foundJoints_;
    std::vector<int> partCount_;
    std::vector<Component*> doomed_;
    Counterparts<CharacterJoint> jointCounterparts_;
    Counterparts<Collider> colliderCounterparts_;
    Counterparts<Rigidbody> bodyCounterparts_;
};

}  // namespace engine
