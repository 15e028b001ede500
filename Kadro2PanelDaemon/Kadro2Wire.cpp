/*
 * Builds the daemon's packaging once, on first use, and derives its paths from it.
 */
#include "Kadro2PanelDaemon/Kadro2Wire.h"

#include "KadroShared/Core/Config/ProductIdentifier.h"

namespace kadro {

namespace {
quillon::PanelDaemonPackaging makePackaging() {
    const std::string container(kProductIdentifier);
    std::string helper = container;
    helper.append(".helper");
    return quillon::PanelDaemonPackaging("kadro2-panel-daemon", "Kadro Extension", helper,
                                         "kadro2-panel-daemon", container, "kadro2-panel.sock");
}
} // namespace

const quillon::PanelDaemonPackaging& Kadro2Wire::packaging() {
    static const quillon::PanelDaemonPackaging value = makePackaging();
    return value;
}

const quillon::PanelPaths& Kadro2Wire::paths() {
    // packaging() finishes building before this value does, so it is also destroyed later, and the
    // paths never outlive the packaging they came from.
    static const quillon::PanelPaths value(packaging());
    return value;
}

} // namespace kadro
