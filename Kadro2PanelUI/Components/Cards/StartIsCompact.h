#pragma once
// Whether the cards of the start screen draw their compact forms: the start screen sets it for the
// widgets inside it; where nobody sets it, it reads true.
#include "Kadro2PanelUI/Components/Support/PanelEnvironment.h"

namespace kadro {

class StartIsCompact {
public:
    static constexpr const char* key = "startIsCompact";

    static bool read(const QWidget& widget) { return PanelEnvironment::read<bool>(widget, key, true); }
    static void set(QWidget& widget, bool compact) { PanelEnvironment::set(widget, key, compact); }
    static bool isChange(const QEvent& event) {
        return event.type() == PanelEnvironment::changeEventType() || event.type() == QEvent::ParentChange;
    }
};

} // namespace kadro
