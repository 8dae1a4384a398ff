/*
 * Registers the virtual-camera enumerations and classes in one callback handed to the type
 * registry, each under the namespace-qualified name given as text.
 */
#include "engine/vcam/VcamModule.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/OrbitalAxis.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamModule() {
    TypeRegistry::Instance().Register("engine.vcam", "1.0.0", [](CodeModule& m) {
        // Enumerators are paired with their text names by hand, here and in the two lists below,
        // so one added to the header also needs an entry here to be registered.
        m.AddEnum<CameraBody>("engine::CameraBody",
                              {{"None", CameraBody::None},
                               {"Transposer", CameraBody::Transposer},
                               {"OrbitalTransposer", CameraBody::OrbitalTransposer}});
        m.AddEnum<CameraAim>("engine::CameraAim",
                             {{"None", CameraAim::None}, {"LookAt", CameraAim::LookAt}});
        m.AddEnum<CameraBinding>("engine::CameraBinding",
                                 {{"World", CameraBinding::World},
                                  {"Target", CameraBinding::Target},
                                  {"TargetYaw", CameraBinding::TargetYaw}});
        m.Add<OrbitalAxis>("engine::OrbitalAxis");
        m.Add<VirtualCamera>("engine::VirtualCamera");
        m.Add<CameraBrain>("engine::CameraBrain");
    });
}

}  // namespace engine
