#pragma once
// The timeline focus for a given timeline widget class: the first widget of that class in the window,
// depth first, each widget before its children.
#include "Kadro2PanelUI/Components/Keyboard/PanelTimelineFocusView.h"

namespace kadro {

template <class Timeline> class PanelTimelineInitialFocus : public PanelTimelineFocusView {
public:
    explicit PanelTimelineInitialFocus(QWidget* parent = nullptr) : PanelTimelineFocusView(&timeline, parent) {}

    static QWidget* timeline(QWidget* root) {
        if (dynamic_cast<Timeline*>(root)) return root;
        for (QObject* child : root->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                if (QWidget* found = timeline(widget)) return found;
        return nullptr;
    }
};

} // namespace kadro
