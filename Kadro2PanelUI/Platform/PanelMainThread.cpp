#include "Kadro2PanelUI/Platform/PanelMainThread.h"

#include "Kadro2PanelUI/Platform/QtMainExecutor.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <QCoreApplication>
#include <QThread>

namespace kadro {

bool PanelMainThread::isCurrent() {
    const auto* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void PanelMainThread::installExecutor() {
    if (!isCurrent()) return;
    QtMainExecutor::applicationStarted();
    if (!MainExecutor::isCurrent()) MainExecutor::install(Executor(QtMainExecutor()));
    // The panel's work on the worker pool ends with the application: a digest or a socket still running
    // when the process's exit handlers shut down the libraries it uses would crash in them.
    static const bool stopsWithTheApplication = (qAddPostRoutine(&WorkerPool::shutDown), true);
    (void)stopsWithTheApplication;
}

} // namespace kadro
