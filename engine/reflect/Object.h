#pragma once
// Object: the root of everything in the engine that has an identity — scene objects, components and
// assets. It carries a name, a process-unique instance id and the shared handle through which weak
// references (`Ref<T>`) learn that the object is gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TypeInfo;

/// The block that every `Ref<T>` to an object shares. The object clears `target` when it dies, so a
/// reference never dangles: it reads as null instead.
struct ObjectHandle {
    class Object* target = nullptr;
};

class Object {
public:
    // Reflection: Object is the root class; every derived class declares itself with ENGINE_TYPE.
    using Self = Object;
    using Base = void;
    static constexpr const char* kTypeName = "Object";

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The reflected type of the most derived class (every reflected class overrides this through
    /// ENGINE_TYPE).
    virtual const TypeInfo& GetType() const;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    /// Storage for a name of `length` characters, so that renaming it later (a copy made ahead
    /// named after what it will stand for) allocates nothing.
    void ReserveName(size_t length) { name_.reserve(length); }

    /// Unique for the life of the process; never reused, so it can identify an object in logs and
    /// snapshots even after the object is gone.
    int GetInstanceID() const { return instanceId_; }

    /// The shared handle that weak references hold.
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

    /// How many objects have died so far in this process. A pointer taken from a reference stays
    /// good while this count is where it was when the pointer was taken and the reference still
    /// holds the same handle: loops over many references every frame (a skeleton's bones) skip
    /// reading each handle, which sits in memory of its own.
    static std::uint64_t destroyedCount() { return destroyed_.load(std::memory_order_relaxed); }

    /// True once Destroy has been asked for this object (the object itself lives until the end of
    /// the frame, as callers of Destroy expect).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    static int TakeInstanceID();

    std::string name_;
    int instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<ObjectHandle> handle_;
    static inline std::atomic<std::uint64_t> destroyed_{0};

    friend class ObjectAccess;
};

/// Narrow access for the engine's own bookkeeping (destruction requests, ids) without making the
/// flag public.
class ObjectAccess {
public:
    static void MarkDestroyRequested(Object& o) { o.MarkDestroyRequested(); }
    /// Gives `o` the next instance id, as if it were made now: for a copy made ahead and kept out
    /// of sight until it joins the world (InstantiateReusing), so that ids keep the order a copy
    /// made then would have. Never for an object that something may have told apart by its id.
    static void RenewInstanceID(Object& o) { o.instanceId_ = Object::TakeInstanceID(); }
};

}  // namespace engine
