#pragma once
// Performance_Singleton<T>: a component of which one instance is live. A second instance, when it
// is created, destroys its whole object (every component on it); the registered one stops counting
// as registered when it is destroyed. Instance() answers under a lock and logs, as information,
// when nothing is registered.

#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Ref.h"

namespace OrvoGames::OrvoConsole::Performance {

template <class T>
class Performance_Singleton : public engine::Behaviour {
    ENGINE_TYPE(Performance_Singleton, engine::Behaviour)
public:
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (T* instance = _instance.get()) return instance;
        const std::string& name = engine::TypeOf<T>().fullName();
        engine::Log::Info(
            "[Singleton] An instance of " + name +
            " is trying to be accessed, but it wasn't initialized first. Make sure to "
            "add an instance of " +
            name + " in the scene before  trying to access it.");
        return nullptr;
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (T* other = _instance.get(); other && other != self) {
                engine::Destroy(gameObject());
                return;
            }
            _instance = self;
        }
        OnSingletonAwake();
    }
    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (_instance.get() != self) return;
            _instance = nullptr;
        }
        OnSingletonDestroy();
    }
    /// True for the registered instance (a newcomer waiting for its destruction is not).
    bool IsRegistered() const {
        std::lock_guard<std::mutex> guard(_lock);
        return _instance.get() == static_cast<const T*>(this);
    }
    /// The registered instance's own Awake and OnDestroy (a newcomer that destroys itself gets
    /// neither).
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
};

}  // namespace OrvoGames::OrvoConsole::Performance
