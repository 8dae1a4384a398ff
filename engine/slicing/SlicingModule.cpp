/*
 * Puts the slicing kit's three component types in the type registry: the callback adds each to the
 * module under its namespace-qualified name, and nothing is registered until RegisterSlicingModule
 * is called.
 */
#include "engine/slicing/SlicingModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/slicing/DeferredActionRunner.h"
#include "engine/slicing/KnifeSliceableAsync.h"
#include "engine/slicing/SliceableAsync.h"

namespace engine {

void RegisterSlicingModule() {
    TypeRegistry::Instance().Register("engine.slicing", "1.0.0", [](CodeModule& m) {
        m.Add<SliceableAsync>("engine::SliceableAsync");
        m.Add<KnifeSliceableAsync>("engine::KnifeSliceableAsync");
        m.Add<DeferredActionRunner>("engine::DeferredActionRunner");
    });
}

}  // namespace engine
