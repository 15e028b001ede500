#pragma once
// The session open in Pro Tools as the panel's views see it.
#include "NorviProToolsKit/Models/SessionInfo.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <optional>

namespace kadro {

class ProToolsSessionObserving : public ObservableObject {
public:
    // None while no session is open or none could be read yet.
    virtual const std::optional<norvi::protools::SessionInfo>& currentSession() const = 0;
    virtual void startWatching() = 0;
    virtual void stopWatching() = 0;
};

} // namespace kadro
