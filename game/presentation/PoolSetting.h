#pragma once
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace zorvic {

// One object pool: objects made from a template, idle ones kept hidden in
// a container, lent ones listed until they come back.
class PoolSetting {
public:
    // Makes one object from the template inside parent.
    using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;

    // Authored with the scene.
    Template _objectToPool;
    int _amountToPool = 0;
    bool shouldExpand = true;
    engine::GameObject* _container = nullptr;

    // Empties the pool and fills it with _amountToPool idle objects, kept in
    // _container or, when it is not set, in `transform`.
    void Initialisation(engine::GameObject* transform);
    // One hidden object in the container, not listed in the pool.
    engine::GameObject* Create();
    // The first idle object (or a new one when the pool may grow), still
    // hidden; the caller shows it. Null when empty and not allowed to grow.
    engine::GameObject* GetPooledObject();
    // Back to the container, hidden, idle. Components added while lent stay.
    void ReturnPooledObject(engine::GameObject* obj);
    // Every lent object back, stripped of the components added while lent.
    void ReturnAllPooledOjects();

    const std::vector<engine::Handle<engine::GameObject>>& PoolObjectInStock() const { return _poolObjectInStock; }
    const std::vector<engine::Handle<engine::GameObject>>& PoolObjectInUse() const { return _poolObjectInUse; }

private:
    void Park(engine::GameObject* obj);
    void StripAddedComponents(engine::GameObject* obj) const;

    std::vector<engine::Handle<engine::GameObject>> _poolObjectInStock;
    std::vector<engine::Handle<engine::GameObject>> _poolObjectInUse;
    // The component kinds a fresh object has, noted when the first is made.
    std::vector<std::type_index> _templateKinds;
};

}  // namespace zorvic
