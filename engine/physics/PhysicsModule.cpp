/*
 * Registers the physics components and the ForceMode values with the type registry as one code
 * module. The strings are the names the types are registered under, so renaming a class in C++
 * does not change them; they have to be edited here. PhysicsWorld's constructor calls this too, so
 * it can run more than once in a program.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsModule() {
    TypeRegistry::Instance().Register("engine.physics", "1.0.0", [](CodeModule& m) {
        m.Add<Collider>("engine::Collider");
        m.Add<BoxCollider>("engine::BoxCollider");
        m.Add<SphereCollider>("engine::SphereCollider");
        m.Add<CapsuleCollider>("engine::CapsuleCollider");
        m.Add<MeshCollider>("engine::MeshCollider");
        m.Add<Rigidbody>("engine::Rigidbody");
        m.Add<CharacterJoint>("engine::CharacterJoint");
        m.AddEnum<ForceMode>("engine::ForceMode", {{"Force", ForceMode::Force},
                                                   {"Acceleration", ForceMode::Acceleration},
                                                   {"Impulse", ForceMode::Impulse},
                                                   {"VelocityChange", ForceMode::VelocityChange}});
    });
}

}  // namespace engine
