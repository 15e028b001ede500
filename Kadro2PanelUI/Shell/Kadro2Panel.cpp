/*
 * Describes the panel to the host library and makes its view. The identity is checked through
 * names() and built once, while appearance and helper are built anew at each call, the helper from
 * the standard wire packaging. makeRootView() looks up the instance's graph by its context and
 * wraps it in a new host widget.
 */
#include "Kadro2PanelUI/Shell/Kadro2Panel.h"

#include "Kadro2PanelUI/Shell/Graph/PersistentPanelHost.h"

#include "KadroShared/Core/Utils/ProductIdentifier.h"
#include "NorviQuillonKit/Quillon/PanelGraphStore.h"
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include <stdexcept>

namespace kadro {

namespace {

// Throws std::logic_error when PanelNames::make() refuses the names, so callers get a value they
// need not check.
quillon::PanelNames names(const std::string& full, const std::string& shortName,
                          const std::optional<std::string>& medium = std::nullopt) {
    auto made = quillon::PanelNames::make(full, shortName, medium);
    if (!made) throw std::logic_error("Kadro2Panel: the names \"" + full + "\" break the name rules");
    return *made;
}

// identity() reads this string, so it must not be called from another file's static
// initialisation.
const std::string productPrefix(kProductIdentifier);

} // namespace

const quillon::PanelIdentity& Kadro2Panel::identity() {
    using quillon::FourCharID;
    using quillon::PanelIdentity;
    static const PanelIdentity made(
        names("Kadro", "Kdro"), PanelIdentity::Manufacturer{FourCharID("AVID"), "Norvi AI"},
        PanelIdentity::Product{FourCharID("KD2P"), FourCharID("KD2N")}, productPrefix + ".aax.kadro2panel",
        PanelIdentity::InsertTwin{PanelIdentity::Product{FourCharID("KD2I"), FourCharID("KD2S")},
                                  names("Kadro (Insert)", "KDI", "Kadro In")},
        names("Kadro Panel", "Kdro", "Kadro"), productPrefix + ".panel", productPrefix);
    return made;
}

quillon::PanelAppearance Kadro2Panel::appearance() {
    return quillon::PanelSize(342, 765).minimum(342, 600).tabIcon("Kadro2Panel_TabIcon.png");
}

// The same six values as the wire packaging the daemon client installs and reaches the daemon by.
quillon::PanelHelper Kadro2Panel::helper() {
    const auto& packaging = quillon::Kadro2Wire::standard().packaging();
    return quillon::PanelHelper::custom(packaging.productName(), packaging.displayName(),
                                        packaging.bundleIdentifier(), packaging.executableName(),
                                        packaging.applicationSupportContainerName(),
                                        packaging.fallbackSocketFileName());
}

QWidget* Kadro2Panel::makeRootView(const quillon::PanelContext& context) {
    // The host shares ownership of the graph, so the graph lasts at least as long as this widget,
    // which has no parent until the caller places it.
    return new PersistentPanelHost(quillon::panelGraph<Kadro2Panel>(context));
}

} // namespace kadro
