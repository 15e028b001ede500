/*
 * Shows the button only while a go-home action is found in PanelEnvironment. A change event from
 * there or a new parent makes refresh() look the action up again, and a click runs the one last
 * stored in goHome_.
 */
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"

#include "Kadro2PanelUI/Components/Support/PanelEnvironment.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

namespace kadro {

void PanelHomeButton::publishGoHome(QWidget& screen, GoHome goHome) {
    if (goHome)
        PanelEnvironment::set(screen, goHomeKey, std::move(goHome));
    else
        PanelEnvironment::clear(screen, goHomeKey);
}

PanelHomeButton::PanelHomeButton(QWidget* parent) : ChromeButton(QString(), parent) {
    setTrailingSymbol(QStringLiteral("house"), PanelFont::of(TextStyle::body));
    setToolTip(QStringLiteral("Back to the start"));
    setAccessibleName(QStringLiteral("Home"));
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    setSizePolicy(policy);
    // Calling an empty std::function throws, and code can call click() even while the button is
    // hidden.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (goHome_) goHome_();
    });
    refresh();
}

bool PanelHomeButton::event(QEvent* event) {
    if (event->type() == PanelEnvironment::changeEventType() || event->type() == QEvent::ParentChange) refresh();
    return ChromeButton::event(event);
}

void PanelHomeButton::refresh() {
    goHome_ = PanelEnvironment::read<GoHome>(*this, goHomeKey, {});
    setVisible(bool(goHome_));
}

} // namespace kadro
