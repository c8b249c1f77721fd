#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

// A service placed once in the scene, reached through Instance(). The
// first instance registers; a later one destroys its own scene object.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return _instance; }

    void Awake() override { OnCreated(); }

    ~Singleton() override {
        // One scene in the game, but tests build many: never leave a dangling instance.
        if (_instance == static_cast<T*>(this)) _instance = nullptr;
    }

protected:
    // The creation hook; derived services that override it call this first.
    virtual void OnCreated() {
        if (_instance && _instance != static_cast<T*>(this)) {
            gameObject()->Destroy();
            return;
        }
        _instance = static_cast<T*>(this);
    }
    bool IsRegistered() const { return _instance == static_cast<const T*>(this); }

private:
    static inline T* _instance = nullptr;
};

}  // namespace zorvic
