/*
 * Makes Qt's application thread the main executor's thread, when called on that thread.
 */
#include "Kadro2PanelUI/Shell/PanelMainThread.h"

#include "Kadro2PanelUI/Shell/QtMainExecutor.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <QCoreApplication>
#include <QThread>

namespace kadro {

bool PanelMainThread::isCurrent() {
    const auto* application = QCoreApplication::instance();
    // Before the application object exists, no thread counts as the main one.
    return application && QThread::currentThread() == application->thread();
}

void PanelMainThread::installExecutor() {
    if (!isCurrent()) return;
    QtMainExecutor::applicationStarted();
    // An executor that already counts this thread as its own stays installed.
    if (!MainExecutor::isCurrent()) MainExecutor::install(Executor(QtMainExecutor()));
}

} // namespace kadro
