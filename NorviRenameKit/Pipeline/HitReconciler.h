#pragma once
#include "NorviRenameKit/Pipeline/Hit.h"

namespace norvi::rename {

// Reconciles the hit lists so the instrument list names what the track is. Lists change in place.
class HitReconciler {
public:
    HitReconciler() = delete;
    // A general (main) word gives way to a particular word of its category; categorizable hits stand
    // in for instruments when there are none, the rest become general information.
    static void checkGeneralParticular(HitList& instruments, HitList& categorizable, HitList& generalInfo);
    // Of two overlapping neighbours in start order, one survives.
    static void checkIntersections(HitList& instruments, HitList& generalInfo);
    // The first strong instrument pushes the other instruments to general information.
    static void applyStrongInstrument(HitList& instruments, HitList& generalInfo);
    // Several instruments of one category merge into one hit.
    static void checkSameGroup(HitList& instruments);

private:
    static void promote(const Hit& hit, HitList& instruments);
    static void dropGeneralWords(HitList& instruments);
};

} // namespace norvi::rename
