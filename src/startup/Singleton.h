/*
 * Hands out the single component of a type, searching the loaded scenes before creating one. The
 * reference is cached, and while it is alive later calls return it directly; once the component is
 * gone, the next call searches again. The whole lookup runs under one lock per type, so two
 * callers can't both create an instance.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "startup/Debug.h"

#include <cxxabi.h>

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

// Type name without namespaces, for log lines and the names of created singleton objects.
template <class T> std::string SingletonTypeName() {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result must go to free. If it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    // Keeps what follows the last "::", so "game::Store" gives "Store".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Base of long-lived components of which exactly one is wanted: Instance finds the one in the loaded
// scenes or creates it, and keeps it across scene loads.
template <class T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        // The mutex is not recursive: T's constructor, which runs during AddComponent, must not
        // call Instance() for the same T.
        std::lock_guard lock(Lock());
        if (T* live = instance.get()) return live;
        auto found = engine::FindObjectsOfType<T>();
        // With several candidates the first one found is used and the others are left alone; only
        // an error is logged.
        instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            Debug::LogError("[Singleton] Something went really wrong  - there should never be more than 1 "
                            "singleton! Reopenning the scene might fix it.");
        }
        if (!instance) {
            engine::GameObject* go = engine::GameObject::Create();
            T* created = go->AddComponent<T>();
            instance = created;
            go->setName("(singleton) " + SingletonTypeName<T>());
            engine::DontDestroyOnLoad(go);
            Debug::Log("[Singleton] An instance of " + SingletonTypeName<T>() + " is needed in the scene, so '" +
                       go->name() + " (GameObject)" + "' was created with DontDestroyOnLoad.");
        } else {
            Debug::Log("[Singleton] Using instance already created: " + instance->gameObject().name());
            Debug::Log("[Singleton] Setting DontDestroyOnLoad");
            engine::DontDestroyOnLoad(&instance->gameObject());
        }
        return instance.get();
    }

protected:
    static inline engine::Ref<T> instance;

private:
    static std::mutex& Lock() {
        static std::mutex m;
        return m;
    }
};
