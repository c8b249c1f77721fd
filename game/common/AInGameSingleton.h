/*
 * Gives each service type T one registered instance and a task that tells when its initialisation
 * has ended. Awake registers the first instance and creates the completion, Start runs Initialize
 * and completes it, and WaitInit turns that signal into a task carrying the T pointer. Awake must
 * therefore come before Start and before a wait. T has to derive from AInGameSingleton<T>, since
 * the base pointer is cast down to T without a check.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace zorvic {

// "TournamentManager" rather than the compiler's "N6zorvic17TournamentManagerE".
inline std::string ReadableTypeName(const std::type_info& type) {
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. When it fails,
    // the raw type name is used.
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // A template name is kept whole because the last "::" may lie inside its arguments:
    // "a::Box<a::Item>" would be cut to "Item>".
    if (name.find('<') != std::string::npos) return name;
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// A single-instance service with an asynchronous initialisation and a
// completion signal others can wait for.
template <class T>
class AInGameSingleton : public engine::Component {
public:
    bool ShouldDestroyOnLoad = true;

    static T* Instance() { return static_cast<T*>(_instance); }
    T* GetInstance() { return static_cast<T*>(this); }

    // Completes once Initialize has ended.
    engine::Task<T*> WaitInit() {
        engine::Task<T*> result;
        if (!Initialized) return result;
        T* self = static_cast<T*>(this);
        Initialized->Then([result, self](const int&) { result.SetResult(self); });
        return result;
    }
    static engine::Task<T*> WaitInitialization() { return Instance()->WaitInit(); }

    AInGameSingleton() = default;

    void Awake() override {
        // Registration happens at creation, before anything can look it up.
        if (!_instance) {
            // A later instance of the same T skips this block and keeps an empty completion, so
            // its Start logs an error and never calls Initialize.
            _instance = this;
            InitializedCompletion.emplace();
            Initialized = InitializedCompletion->GetTask();
            OnInstanceCreated();
        }
        BeforeInitialize();
    }

    void Start() override {
        if (!InitializedCompletion) {
            engine::Log::Error(std::string(TypeName()) + " > InGameSingleton : InitializedCompletion is null");
            return;
        }
        // The completion is captured by value, so the callback does not reach through this object
        // to signal the end.
        Initialize().Then([completion = *InitializedCompletion](const int&) { completion.SetResult(0); });
    }

    ~AInGameSingleton() override {
        // Destroying an instance that was not the registered one must leave the registered pointer
        // alone.
        if (_instance == this) _instance = nullptr;
    }

protected:
    virtual void OnInstanceCreated() {}
    virtual engine::Task<int> Initialize() { return engine::Task<int>::FromResult(0); }
    virtual void BeforeInitialize() {}
    virtual const char* TypeName() const {
        // Static so that the pointer returned by c_str() stays valid after the call; each T has
        // its own copy.
        static const std::string name = ReadableTypeName(typeid(T));
        return name.c_str();
    }

    std::optional<engine::TaskCompletionSource<int>> InitializedCompletion;
    std::optional<engine::Task<int>> Initialized;

private:
    static inline AInGameSingleton* _instance = nullptr;
};

}  // namespace zorvic
