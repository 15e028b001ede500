#pragma once
#include <QPixmap>

namespace kadro {

// The welcome's application icon: "PanelAppIcon.png" of the resource bundle, else a drawn film strip.
// Made once per process.
class PanelAppIcon {
public:
    static const QPixmap& image();
};

} // namespace kadro
