/*
 * Lends objects and takes them back through two lists of handles, one for stock and one for
 * objects in use. Initialisation fills the stock through Create; GetPooledObject takes from its
 * front, and returned objects go to its end. Initialisation comes first, as it settles the
 * container that Create needs.
 */
#include "game/presentation/PoolSetting.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Component.h"

namespace zorvic {

using engine::GameObject;
using engine::Handle;

namespace {

bool Contains(const std::vector<Handle<GameObject>>& list, const GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](const Handle<GameObject>& h) { return h.Get() == obj; });
}

}  // namespace

void PoolSetting::Initialisation(GameObject* transform) {
    _poolObjectInStock.clear();
    _poolObjectInUse.clear();
    // A container already set on the pool wins over the argument.
    if (!_container) _container = transform;
    for (int i = 0; i < _amountToPool; ++i)
        if (GameObject* obj = Create()) _poolObjectInStock.emplace_back(obj);
}

GameObject* PoolSetting::Create() {
    if (!_objectToPool || !_container) return nullptr;
    GameObject* obj = _objectToPool(_container);
    if (!obj) return nullptr;
    obj->SetActive(false);
    // Only the first object made is recorded; StripAddedComponents later treats every kind outside
    // this list as added by a borrower.
    if (_templateKinds.empty())
        for (const auto& c : obj->Components()) _templateKinds.emplace_back(typeid(*c));
    return obj;
}

GameObject* PoolSetting::GetPooledObject() {
    // Objects destroyed by their users are simply forgotten.
    std::erase_if(_poolObjectInStock, [](const Handle<GameObject>& h) { return !h || h->IsDestroyPending(); });
    GameObject* obj = nullptr;
    // An empty stock with shouldExpand off leaves obj null, and nothing is listed as in use.
    if (_poolObjectInStock.empty()) {
        if (shouldExpand) obj = Create();
    } else {
        obj = _poolObjectInStock.front().Get();
        _poolObjectInStock.erase(_poolObjectInStock.begin());
    }
    if (obj) _poolObjectInUse.emplace_back(obj);
    return obj;
}

void PoolSetting::ReturnPooledObject(GameObject* obj) {
    if (!obj) return;
    Park(obj);
    std::erase_if(_poolObjectInUse, [obj](const Handle<GameObject>& h) { return h.Get() == obj; });
    // Returned twice must not be lent twice.
    if (!Contains(_poolObjectInStock, obj)) _poolObjectInStock.emplace_back(obj);
}

// Handles whose object has been destroyed are skipped here and dropped by the final clear, which
// waits until the loop over the list is done.
void PoolSetting::ReturnAllPooledOjects() {
    for (const Handle<GameObject>& h : _poolObjectInUse) {
        GameObject* obj = h.Get();
        if (!obj) continue;
        StripAddedComponents(obj);
        Park(obj);
        if (!Contains(_poolObjectInStock, obj)) _poolObjectInStock.push_back(h);
    }
    _poolObjectInUse.clear();
}

// Moves the object under the container before hiding it, so it no longer hangs under the
// borrower's parent.
void PoolSetting::Park(GameObject* obj) {
    if (_container) obj->SetParent(_container);
    obj->SetActive(false);
}

void PoolSetting::StripAddedComponents(GameObject* obj) const {
    for (const auto& c : obj->Components()) {
        const std::type_index kind(typeid(*c));
        // The match is by exact type, so a second component of a kind the template already has is
        // kept.
        if (std::find(_templateKinds.begin(), _templateKinds.end(), kind) != _templateKinds.end()) continue;
        // Removal lands at the end of the frame; until then it must not act.
        c->SetEnabled(false);
        c->Destroy();
    }
}

}  // namespace zorvic
