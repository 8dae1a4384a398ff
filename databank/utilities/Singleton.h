#pragma once
// Singleton<T>: find-or-create access to the one component of type T.
//
//     class GameManager : public OrvoGames::Internal::Utilities::Singleton<GameManager> {
//         ENGINE_TYPE(GameManager, OrvoGames::Internal::Utilities::Singleton<GameManager>)
//         ...
//     };
//     GameManager::Instance()->OnLevelStart();
//
// Instance(): when the remembered instance is unset or has been destroyed, it becomes the first
// active T found in the loaded scenes; when there is none, a new scene object named after T's full
// reflected name ("OrvoGames::Internal::DataBank::DataBankProxy") is made with a new T on it.
// Nothing else sets the instance, so after a scene reload the destroyed instance is replaced at the
// next access. T's type must be registered in a code module before the first access, for its full
// name.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/reflect/Ref.h"

namespace OrvoGames::Internal::Utilities {

template <class T>
class Singleton : public engine::Behaviour {
public:
    using Self = Singleton<T>;
    using Base = engine::Behaviour;
    // One short name for every instance; registered instances differ by their full names.
    static constexpr const char* kTypeName = "Singleton";
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    static T* Instance() {
        engine::Ref<T>& instance = m_instance();
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
            if (!instance) {
                engine::GameObject* go = engine::GameObject::Create(engine::TypeOf<T>().fullName());
                instance = go->template AddComponent<T>();
            }
        }
        return instance.get();
    }

protected:
    Singleton() = default;

private:
    // Weak, so that a destroyed instance reads as unset instead of dangling.
    static engine::Ref<T>& m_instance() {
        static engine::Ref<T> instance;
        return instance;
    }
};

}  // namespace OrvoGames::Internal::Utilities
