#pragma once
#include <QPixmap>

namespace kadro {

// The browser sign-in button's logo: "PanelGoogleLogo.png" of the resource bundle, else a drawn "g" in
// a circle. Made once per process.
class PanelGoogleLogo {
public:
    static const QPixmap& image();
};

} // namespace kadro
