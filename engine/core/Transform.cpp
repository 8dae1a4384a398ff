/*
 * Stores each transform's local pose and derives its world matrix, scale and rotation from the
 * parent chain when asked. Local setters mark the transform and its descendants dirty; world
 * getters go through UpdateWorld, which refreshes the ancestors first. World setters convert their
 * value into the parent's space and then use the local setters. Changes are also stamped with
 * versions and an epoch drawn from counters shared by all transforms. Reparenting runs through
 * AttachTo, which keeps child lists and scene root lists in step.
 */
#include "engine/core/Transform.h"
#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Divides per axis and gives 0 where the divisor is almost 0, so a flattened axis yields no
// infinity: (4, 6, 1) by (2, 0, 1) is (2, 0, 1).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return Mathf::Abs(y) < 1e-12f ? 0.0f : x / y; };
    return Vector3(div(a.x, b.x), div(a.y, b.y), div(a.z, b.z));
}
}  // namespace

Transform::~Transform() = default;

namespace {
// Epochs count from 1; 0 marks a transform that never changed.
std::uint64_t g_changeEpoch = 1;
// Hands out world versions: one count for all transforms keeps them unique.
std::uint64_t g_worldVersion = 0;
// Hands out local versions, likewise.
std::uint64_t g_localVersion = 0;
}  // namespace

std::uint64_t Transform::NextLocalVersion() {
    return ++g_localVersion;
}

void Transform::LocalPoseChanged() {
    localVersion_ = NextLocalVersion();
    MarkDirty();
}

// After this every existing stamp is older than the current epoch, so the next change stamps its
// ancestors afresh.
std::uint64_t Transform::AdvanceChangeEpoch() {
    return ++g_changeEpoch;
}

// Stops at the first transform already stamped in this epoch, because its ancestors were stamped
// with it. Many changes under one parent therefore walk the upper levels only once per epoch.
void Transform::MarkSubtreeChanged() {
    for (Transform* t = this; t && t->subtreeChange_ != g_changeEpoch; t = t->parent_)
        t->subtreeChange_ = g_changeEpoch;
}

void Transform::MarkDirty() {
    hasChanged = true;
    // Stamped before the children are visited, so each child's own walk up ends here after one
    // step.
    MarkSubtreeChanged();
    if (dirty_) {
        // Every descendant of a dirty transform is dirty already; only their flags need setting.
        for (Transform* c : children_)
            if (!c->hasChanged) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

namespace {
// Out of line: roots are few, and a call here would make every bone's update keep registers.
[[gnu::noinline]] Matrix4x4 RootMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}
}  // namespace

// The parent is brought up to date first, since its matrix and scale are inputs here. This also
// keeps the rule MarkDirty relies on: a clean transform has no dirty ancestor.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = Matrix4x4::MultiplyAffineTRS(parent_->localToWorld_, localPosition_,
                                                     localRotation_, localScale_);
        // A plain product per axis that ignores rotation between the levels: (2, 1, 1) under (3,
        // 1, 1) gives (6, 1, 1).
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        localToWorld_ = RootMatrix(*this);
        worldScale_ = localScale_;
    }
    // The world rotation waits until asked for: bones need only their matrices.
    rotationDirty_ = true;
    // The count is shared, so no two updates, even of different transforms, get the same version.
    worldVersion_ = ++g_worldVersion;
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    LocalPoseChanged();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    // Rotate feeds its product back through here, so normalising keeps rounding errors from
    // building up over many calls.
    localRotation_ = r.normalized();
    LocalPoseChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    LocalPoseChanged();
}

// Sets both values with a single walk over the descendants, where two separate setters would make
// two.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition_ = p;
    localRotation_ = r.normalized();
    LocalPoseChanged();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    if (rotationDirty_) {
        // The parent resolves its own rotation the same way. UpdateWorld sets the flag again
        // whenever it rebuilds the matrix, so a cached rotation cannot outlive the pose it came
        // from.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

// World rotation is parent times local, so the local one is the parent's inverse times the world
// one.
void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    if (!parent_) return SetLocalPositionAndRotation(p, r);
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                Quaternion::Inverse(parent_->rotation()) * r);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetForward(const Vector3& direction) {
    // A direction shorter than about 1e-6 has no usable heading, so the current rotation is kept.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

// The parent chain first brings the point into the parent's space; then this level's position,
// rotation and scale are undone in that order. With a root at (10, 0, 0), unrotated and scaled by
// 2, (14, 0, 0) becomes (4, 0, 0) and then (2, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo each level from the root down: cheaper and steadier than inverting the full matrix.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    local = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    return SafeDivide(local, localScale_);
}

// Undoes rotation only, so scale does not affect the length of the result.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

// Like InverseTransformPoint but without subtracting positions, since a vector has no origin.
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * local, localScale_);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// The side of the multiplication picks the axes: on the right, the turn is about the transform's
// own axes; on the left of the world rotation, about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

// The offset from the point and the orientation get the same turn. Half a turn about the Y axis
// through the origin takes (2, 0, 0) to (-2, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size()))
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + objectName() +
                                "\" (it has " + std::to_string(children_.size()) + ")");
    return children_[size_t(index)];
}

// Each path segment takes the first child of that name and never backtracks: if two children are
// called "A" and only the second has a "B", "A/B" finds nothing. An empty path gives null, not
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->objectName() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return int(it - parent_->children_.begin());
    }
    Scene* scene = gameObject()->scene();
    if (!scene) return 0;
    auto& roots = scene->roots;
    return int(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

namespace {
// The index applies to the list after the item is taken out: moving A to 1 in [A, B, C] gives [B,
// A, C]. Indexes outside the range are clamped, and an item not in the list changes nothing.
template <class T>
void MoveWithin(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    // Sibling order does not affect poses, so the change is stamped but nothing becomes dirty.
    MarkSubtreeChanged();
    if (parent_) return MoveWithin(parent_->children_, this, index);
    if (Scene* scene = gameObject()->scene()) MoveWithin(scene->roots, gameObject(), index);
}

void Transform::SetAsLastSibling() {
    // MoveWithin clamps the index, so any value past the end means last; roots use a large number
    // instead of looking up the list size.
    SetSiblingIndex(parent_ ? int(parent_->children_.size()) : 1 << 30);
}

// Changes only the links and lists; the caller must mark the pose dirty afterwards, as SetParent
// does. It does not check for cycles either. A negative or too large index appends, and a
// transform that becomes a root goes to the end of its current scene's list whatever the index.
void Transform::AttachTo(Transform* parent, int index) {
    GameObject* go = gameObject();
    MarkSubtreeChanged();  // the old parent's subtree loses this one
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (Scene* scene = go->scene()) {
        scene->RemoveRoot(go);
    }
    parent_ = parent;
    if (parent_) {
        auto& siblings = parent_->children_;
        index = index < 0 ? int(siblings.size()) : std::min(index, int(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
        if (parent_->expectedChildren_ > 0) --parent_->expectedChildren_;
        go->MoveToScene(parent_->gameObject()->scene());
    } else if (Scene* scene = go->scene()) {
        scene->roots.push_back(go);
    }
    // Starts at the parent because this transform is already stamped, and a walk from here would
    // stop at once.
    if (parent_) parent_->MarkSubtreeChanged();  // and the new parent's gains it
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot make \"{}\" a child of its own descendant \"{}\"", objectName(),
                   parent->objectName());
        return;
    }
    // Read before the link changes, because a dirty pose would otherwise be worked out against the
    // new parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    AttachTo(parent, -1);
    if (worldPositionStays) {
        if (parent_) {
            // For example, world (5, 0, 0) under an unrotated, unscaled parent at (3, 0, 0)
            // becomes local (2, 0, 0). The fields are set directly, so the subtree is walked once,
            // by MarkDirty below.
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            localScale_ = SafeDivide(ws, parent_->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Without worldPositionStays the local values are unchanged and only the world pose moves, so
    // the local version stays.
    if (worldPositionStays) localVersion_ = NextLocalVersion();
    dirty_ = false;  // force the full walk below even if already dirty
    MarkDirty();
    // Called last, so whatever reacts to it sees the new parent and the final pose.
    gameObject()->OnParentChanged();
}

// Each SetParent call removes the child from this list, which ends the loop. Children keep their
// world pose and leave from the back, so [A, B, C] join the scene's roots as C, B, A.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

// Properties are bound to the setters rather than the fields, so a value written through
// reflection also marks the subtree dirty.
void Transform::Reflect(TypeBuilder<Transform>& t) {
    t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    t.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
    t.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    t.Property("position", &Transform::position, &Transform::SetPosition);
    t.Property("rotation", &Transform::rotation, &Transform::SetRotation);
    t.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
    t.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    t.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
}

}  // namespace engine
