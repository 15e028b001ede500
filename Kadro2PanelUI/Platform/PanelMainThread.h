#pragma once

namespace kadro {

// The panel's main thread is the QCoreApplication's.
class PanelMainThread {
public:
    // False when no application exists or the caller is on another thread.
    static bool isCurrent();
    // On the main thread: makes the Qt executor the main executor, once per process, and has the worker
    // pool stop, its running work waited for, when the application is destroyed.
    static void installExecutor();
};

} // namespace kadro
