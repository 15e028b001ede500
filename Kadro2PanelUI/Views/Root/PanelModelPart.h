#pragma once
// An observable part of the root model: a member set to a new value tells its observers first.
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <utility>

namespace kadro {

class PanelModelPart : public ObservableObject {
protected:
    template <class T> void publish(T& member, T value) {
        if (member == value) return;
        objectWillChange();
        member = std::move(value);
    }
};

} // namespace kadro
