#pragma once
// Transform: where an object is — its place in the hierarchy (parent, ordered children) and its
// local position, rotation and scale relative to the parent. World values are derived and cached; a
// change marks the object and everything below it for recomputation.
//
// Conventions: left-handed, +y up, +z forward, +x right; rotations are applied before translation
// and after scale (T * R * S), as everywhere in the engine.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    ENGINE_TYPE(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    // -- Local placement --
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);
    /// Position, rotation (normalised, as SetLocalRotation does) and scale at once, for poses set
    /// every frame (an animator's bones). A pose the transform already holds, bit for bit, is no
    /// change: nothing is marked, so the bones a clip leaves alone cost nothing downstream.
    /// Inline: an animator sets a few bones per character every frame, and a call would pass the
    /// pose through memory.
    void SetLocalPose(const Vector3& p, const Quaternion& r, const Vector3& s) {
        const Quaternion q = r.normalized();
        auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        if (same(p, localPosition_) && same(q, localRotation_) && same(s, localScale_)) return;
        localPosition_ = p;
        localRotation_ = q;
        localScale_ = s;
        LocalPoseChanged();
    }

    /// A number that changes whenever the local position, rotation or scale is set to something
    /// new (and stays put otherwise, a SetLocalPose to the pose held included): whoever has
    /// checked the local pose (an animator, that a bone its clip leaves alone is still at rest)
    /// keeps it and checks again only when it differs. Unique across all transforms, never 0.
    std::uint64_t localVersion() const { return localVersion_; }

    // -- World placement --
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    /// The world scale as the product of the scales up the hierarchy (exact without rotated
    /// non-uniform scales, an approximation with them).
    Vector3 lossyScale() const;

    /// Unit directions of the object's axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its +z points along `direction` (ignored when zero).
    void SetForward(const Vector3& direction);

    /// Inline, like worldVersion(): skins and renderers read it for every bone every frame, and a
    /// placement already up to date is then a flag test, not a call.
    const Matrix4x4& localToWorldMatrix() const {
        if (dirty_) UpdateWorld();
        return localToWorld_;
    }
    /// A number that changes whenever the world placement is recomputed (this object or an
    /// ancestor moved) and stays put otherwise: whoever derives data from the world matrix (a
    /// skin) keeps it and redoes its work only when the number differs. Numbers are unique across
    /// all transforms and never 0, so one kept for another (or a freed) transform never matches.
    std::uint64_t worldVersion() const {
        if (dirty_) UpdateWorld();
        return worldVersion_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // -- Conversions between local and world space --
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Directions: rotation only, length kept.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Vectors: rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // -- Motion --
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    /// Rotates by Euler angles about the local axes (Self) or the world axes (World).
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    /// Turns +z towards `worldPosition`, keeping +y as close to `worldUp` as possible.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    // -- Hierarchy --
    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the scene root). With `worldPositionStays` the world placement is kept,
    /// else the local values are. Making an object its own descendant's child is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return int(children_.size()); }
    /// Throws std::out_of_range for a bad index.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Room for `count` children in all: objects placed under this one later (blood on a bone)
    /// then grow no list. Never shrinks.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    /// Room for one more child placed later (a copy made ahead that will join its original's
    /// parent): placing it grows no list. Each child placed fills one expected place.
    void ExpectChild() {
        ++expectedChildren_;
        ReserveChildren(children_.size() + expectedChildren_);
    }
    /// A direct child by name, or a path of names separated by '/' ("Body/Head"); null if none.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    void DetachChildren();

    /// Set whenever the placement (or an ancestor's) changes; cleared by whoever watches it.
    bool hasChanged = true;

    // -- Change tracking of whole subtrees --
    // Systems that derive data from a subtree (the UI's drawing lists of a canvas) ask whether
    // anything under a root changed since they last looked, instead of walking it every frame.
    // Every change of an object's placement, parent, sibling order, active state, components or
    // their enabled flags marks it and its ancestors with the current epoch (stopping at the first
    // ancestor already marked with it, so a change costs little however often it happens).

    /// Starts a new epoch and returns it: changes from now on are "since" it.
    static std::uint64_t AdvanceChangeEpoch();
    /// True when something in this subtree changed since `epoch` began (or it is newer).
    bool SubtreeChangedSince(std::uint64_t epoch) const { return subtreeChange_ >= epoch; }
    /// Marks this object and its ancestors as changed (the engine calls it; so may components
    /// whose own changes matter to such watchers, like a graphic's new look).
    void MarkSubtreeChanged();

    static void Reflect(TypeBuilder<Transform>& t);

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class ObjectLoader;
    void MarkDirty();
    /// A new local pose: a new localVersion(), then MarkDirty.
    void LocalPoseChanged();
    static std::uint64_t NextLocalVersion();
    void UpdateWorld() const;
    void AttachTo(Transform* parent, int index);

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    std::uint64_t subtreeChange_ = 0;  // the epoch of its last change in the subtree
    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable bool rotationDirty_ = true;
    std::uint32_t expectedChildren_ = 0;  // announced by ExpectChild, not placed yet
    mutable Vector3 worldScale_ = Vector3::one();
    mutable std::uint64_t worldVersion_ = 0;           // see worldVersion(); 0 until first computed
    std::uint64_t localVersion_ = NextLocalVersion();  // see localVersion()
};

}  // namespace engine

#include "engine/core/GameObject.h"
