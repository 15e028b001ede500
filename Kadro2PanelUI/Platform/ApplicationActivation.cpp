/*
 * Relays Qt's change to the active state as one signal, which receivers get through a shared
 * source.
 */
#include "Kadro2PanelUI/Platform/ApplicationActivation.h"

#include <QGuiApplication>

namespace kadro {

ApplicationActivation::ApplicationActivation() {
    // Connects to the application object, so the first use of the shared source must come after
    // that object exists.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) fire();
    });
}

ApplicationActivation& ApplicationActivation::shared() {
    static auto* source = new ApplicationActivation; // lives as long as the application
    return *source;
}

void ApplicationActivation::onActivation(QObject* receiver, std::function<void()> action) {
    connect(&shared(), &ApplicationActivation::becameActive, receiver, std::move(action));
}

} // namespace kadro
