/*
 * Routes each given URL scheme to this object's open slot on construction and unregisters it on
 * destruction, so captured URLs collect in opened.
 */
#include "Kadro2PanelUI/tests/DesktopReceiver.h"

#include <QDesktopServices>

namespace kadro::testing {

DesktopReceiver::DesktopReceiver(std::initializer_list<const char*> schemes) : schemes_(schemes) {
    for (const char* scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopReceiver::~DesktopReceiver() {
    for (const char* scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace kadro::testing
