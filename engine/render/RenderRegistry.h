#pragma once
// RenderRegistry: the enabled cameras, lights, renderers and particle systems, kept by the
// components themselves (OnEnable adds, OnDisable removes), so the renderer and Camera::main() walk
// short lists instead of the scene. Cameras and lights keep their enabling order ("the first
// enabled camera"); renderers are unordered.

#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;

class RenderRegistry {
public:
    static std::vector<Camera*>& cameras();
    static std::vector<Light*>& lights();
    static std::vector<Renderer*>& renderers();
    static std::vector<ParticleSystem*>& particleSystems();
    /// Renderers made since the renderer last looked (active or not): it prepares what they will
    /// need to be drawn (merged sub-meshes) before they are first shown.
    static std::vector<Renderer*>& created();
    /// Renderers in a scene and not enabled now (a sight cone while its crew member works, a
    /// pooled effect not shown yet): batches keep room for them.
    static std::vector<Renderer*>& dormant();
    /// Renderers and particle systems of copies made ahead and not placed yet (see
    /// Component::SetAsideStorage; they leave the list when first enabled): the renderer's
    /// per-frame lists and batches keep room for them, so a copy placed grows none.
    static std::vector<Renderer*>& setAside();
    static std::vector<ParticleSystem*>& setAsideParticleSystems();

    /// Gives the enabled lists room for every renderer and particle system waiting (dormant or set
    /// aside), so that enabling one in play grows neither: called as one starts waiting.
    static void KeepRoomForWaiting();

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        for (T* t : list)
            if (t == item) return;
        list.push_back(item);
    }
    /// Keeps the order of the others.
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list.erase(list.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }
};

}  // namespace engine
