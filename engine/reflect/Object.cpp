/*
 * Gives each object an id and a shared handle at construction; destruction clears the handle's
 * target, so references that still hold the block read null afterwards.
 */
#include "engine/reflect/Object.h"

#include <atomic>

#include "engine/reflect/TypeOf.h"

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

int Object::TakeInstanceID() {
    return g_nextInstanceId.fetch_add(1);
}

Object::Object() : instanceId_(TakeInstanceID()), handle_(std::make_shared<ObjectHandle>()) {
    handle_->target = this;
}

Object::~Object() {
    handle_->target = nullptr;
    destroyed_.fetch_add(1, std::memory_order_relaxed);
}

const TypeInfo& Object::GetType() const {
    return TypeOf<Object>();
}

}  // namespace engine
