/*
 * Queues work on the application's event loop and remembers whether an application was ever seen,
 * which decides what happens to work posted without one.
 */
#include "Kadro2PanelUI/Platform/QtMainExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <stdexcept>

namespace kadro {
namespace {
std::atomic<bool> applicationSeen{false};
} // namespace

void QtMainExecutor::applicationStarted() noexcept { applicationSeen = true; }

asio::execution_context& QtMainExecutor::context() noexcept {
    static auto* shared = new asio::execution_context; // lives until the process ends
    return *shared;
}

void QtMainExecutor::postToQt(std::function<void()> work) {
    auto* application = QCoreApplication::instance();
    if (!application) {
        // Once an application has existed, late work is dropped silently; only work posted before
        // the first one throws.
        if (applicationSeen) return;
        throw std::logic_error("work was posted to the GUI thread before the application exists");
    }
    applicationSeen = true;
    // Queued even when called on the main thread, so the work never runs inside the caller.
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace kadro
