#pragma once
// The session-data options as the panel's views see them.
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/SessionData.h"

namespace kadro {

class SessionDataManaging : public ObservableObject {
public:
    virtual const SessionData& sessionData() const = 0;
    // Makes `data` the held options.
    virtual void update(const SessionData& data) = 0;
};

} // namespace kadro
