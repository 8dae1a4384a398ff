#pragma once
// HierarchyCopy: brings one object tree up to date from another of the same shape, in memory. The
// result is what a copy through a document (ObjectWriter then ObjectLoader, as Instantiate makes
// it) would hold, in everything the document carries:
//   - of every object: its name, tag, layer and active flag (as set), and its local position,
//     rotation (normalised, as a read normalises it) and scale;
//   - of every component after the Transform: its enabled flag (as set) and every serialised
//     field of its type and bases (TypeInfo::CopyFields); unserialised fields, and fields only
//     shown in snapshots, keep the destination's values;
//   - references, in fields, lists, structs and handler lists, as the document resolves them: one
//     to an object or component inside `from` points at its counterpart in `to` (a reference to a
//     Transform names its object and is taken as the loader takes a reference to that object),
//     one to anything else (other scene objects, assets, templates) is kept, and one to a
//     destroyed object becomes null.
// The root's name is copied as it is; Instantiate's "(Clone)" is for the caller to add.
//
// Same shape: both trees have the same objects in the same child order, and each object the same
// component types in the same order (components asked to be destroyed included, as the writer
// writes them). It is checked before anything is written, with one walk of both trees, and the
// counterpart of an object is the one at the same place.
//
// A fresh copy: only serialised state is written, so `to` equals a copy made now only when its
// unserialised state is a fresh copy's, which holds for a detached copy (InstantiateDetached)
// that has stayed out of the world since it was made; InstantiateReusing (ObjectLifetime.h) puts
// the two together. Nothing here calls lifecycle functions or places `to` anywhere.
//
// Allocations: none when `to`'s strings and lists already have room for `from`'s values, which is
// the case when `to` was copied from `from` and its lists and strings have not grown since (lists
// of structs and handler lists aside, whose elements a read makes anew; see TypeInfo::Copy).

namespace engine {

class CopyContext;
class GameObject;

class HierarchyCopy {
public:
    /// True when `to` has the shape of `from` (see above).
    static bool SameShape(const GameObject& from, const GameObject& to);

    /// Makes `to` the shape of `from` where that only takes removing components from `to`: those
    /// `from` has lost since `to` was copied from it (a collider destroyed before a cut). The
    /// objects and their child order must match as they are, and each object's component types in
    /// `from`, in order, must be found in `to`'s in that order; `to`'s components left over are
    /// destroyed at once (DestroyImmediate), the first fitting one of a type being kept (in a fresh
    /// copy the components of one type differ only in what Copy writes). Returns whether the shapes
    /// are the same now; changes nothing when they cannot be made so. Meant for a `to` that is not
    /// in the world (a detached copy): its removed components get no calls, having never woken.
    static bool MatchShape(const GameObject& from, GameObject& to);

    /// Copies `from` into `to` (trees that do not overlap). Returns false without writing anything
    /// when the shapes differ; returns false with `to` partly written, to be discarded, where a
    /// copy through a document would have failed (a number that is not finite, a reference to
    /// an object that has no component of the type expected) or cannot be mirrored (a value type
    /// with no copy of its own): the caller then makes the copy through a document, which
    /// succeeds or fails as it always would.
    static bool Copy(const GameObject& from, GameObject& to);

private:
    static bool Fits(const GameObject& from, const GameObject& to);
    static void Trim(const GameObject& from, GameObject& to);
    static bool CopyObject(const GameObject& from, GameObject& to, CopyContext& ctx);
};

}  // namespace engine
