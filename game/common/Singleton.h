#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

// A service placed once in the scene, reached through Instance(). The
// first instance registers; a later one destroys its own scene object.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return static_cast<T*>(_instance); }

    void Awake() override { OnCreated(); }

    ~Singleton() override {
        // One scene in the game, but tests build many: never leave a dangling instance.
        if (_instance == this) _instance = nullptr;
    }

protected:
    // The creation hook; derived services that override it call this first.
    virtual void OnCreated() {
        if (_instance && _instance != this) {
            gameObject()->Destroy();
            return;
        }
        _instance = this;
    }
    bool IsRegistered() const { return _instance == this; }

private:
    // Kept as the base: the derived part is gone when the destructor compares it.
    static inline Singleton* _instance = nullptr;
};

}  // namespace zorvic
