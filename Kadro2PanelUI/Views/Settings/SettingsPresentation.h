#pragma once
// Two flags the panel shares about the settings window: whether it is on screen, and whether the panel's
// current work comes from AAF files (copied into the settings model when the window builds it). One per
// panel, made by the composition root; main thread only.
#include "KadroShared/Core/Managers/ObservableObject.h"

namespace kadro {

class SettingsPresentation final : public ObservableObject {
public:
    bool isPresented() const { return isPresented_; }
    bool isFromAAF() const { return isFromAAF_; }
    void setPresented(bool presented) { publish(isPresented_, presented); }
    void setFromAAF(bool fromAAF) { publish(isFromAAF_, fromAAF); }

private:
    void publish(bool& member, bool value) {
        if (member == value) return;
        objectWillChange();
        member = value;
    }

    bool isPresented_ = false;
    bool isFromAAF_ = true;
};

} // namespace kadro
