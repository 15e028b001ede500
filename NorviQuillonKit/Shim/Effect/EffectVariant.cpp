/*
 * Defines the two effects offered to the host, an insert and a panel. Each count must match its
 * name array, since describeComponent indexes names up to nameCount.
 */
#include "NorviQuillonKit/Shim/Effect/EffectVariant.h"

namespace kadro::shim {

namespace {
constexpr const char* insertNames[] = {"Kadro (Insert)", "Kadro In", "KdI"};
constexpr const char* panelNames[] = {"Kadro", "Kdro"};
}  // namespace

const EffectVariant cVariantInsert{fourCharCode("KD2I"), fourCharCode("KD2S"), insertNames, 3, false,
                                   "com.kadro.Kadro2.aax.kadro2panel.insert"};
const EffectVariant cVariantPanel{fourCharCode("KD2P"), fourCharCode("KD2N"), panelNames, 2, true,
                                  "com.kadro.Kadro2.aax.kadro2panel.panel"};

}  // namespace kadro::shim
