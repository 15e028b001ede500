/*
 * Fixes the packaging values and derives the socket paths from them.
 */
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include "KadroShared/Core/Utils/ProductIdentifier.h"

namespace quillon {

// paths_ is built from packaging_, which must therefore stay declared first.
Kadro2Wire::Kadro2Wire()
    : packaging_("kadro2-panel-daemon", "Kadro Extension", std::string(helperBundleIdentifier),
                 "kadro2-panel-daemon", std::string(kadro::kProductIdentifier), "kadro2-panel.sock"),
      paths_(packaging_) {}

const Kadro2Wire& Kadro2Wire::standard() {
    static const Kadro2Wire wire;
    return wire;
}

} // namespace quillon
