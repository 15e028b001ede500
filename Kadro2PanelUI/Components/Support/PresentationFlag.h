#pragma once
#include "KadroShared/Core/Managers/ObservableObject.h"

namespace kadro {

// A Boolean a page owns to present something (a dialog card) while it is true.
class PresentationFlag final : public ObservableObject {
public:
    bool isPresented() const { return isPresented_; }
    void set(bool presented) {
        if (presented == isPresented_) return;
        objectWillChange();
        isPresented_ = presented;
    }

private:
    bool isPresented_ = false;
};

} // namespace kadro
