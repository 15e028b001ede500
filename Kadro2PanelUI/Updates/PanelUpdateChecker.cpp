/*
 * Starts a store refresh when the watched widget receives a Show event and when the application is
 * activated. Both routes use the same store, whose running check and throttle decide whether
 * anything is fetched.
 */
#include "Kadro2PanelUI/Updates/PanelUpdateChecker.h"

#include "Kadro2PanelUI/Platform/ApplicationActivation.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <QEvent>
#include <QWidget>

namespace kadro {

PanelUpdateChecker* PanelUpdateChecker::apply(QWidget& content, PanelUpdateStore& store) {
    return new PanelUpdateChecker(content, store);
}

PanelUpdateChecker::PanelUpdateChecker(QWidget& content, PanelUpdateStore& store)
    : QObject(&content), store_(store) {
    // The content is also this object's parent, which eventFilter relies on to recognise it.
    content.installEventFilter(this);
    ApplicationActivation::onActivation(
        this, [this] { spawn(MainExecutor::get(), store_.refresh(), "update check"); });
}

PanelUpdateChecker::~PanelUpdateChecker() {
    appearance_.cancel();
}

bool PanelUpdateChecker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Show)
        appearance_ = spawn(MainExecutor::get(), store_.refresh(), "update check");
    // False lets the widget go on to handle the event itself.
    return false;
}

} // namespace kadro
