/*
 * Carries one panel instance inside a host window from first show to teardown. The root view is
 * built lazily by the subclass, widgets below find the context and close registry by walking up
 * their parents, and destruction runs the close actions and then the graph release on the main
 * executor.
 */
#include "Kadro2PanelUI/Shell/PanelHostingWidgetBase.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <QSettings>
#include <QVBoxLayout>
#include <asio/post.hpp>

#include <cmath>

namespace kadro {

PanelHostingWidgetBase::PanelHostingWidgetBase(quillon::PanelCallbacks callbacks,
                                               quillon::PanelContext context, quillon::PanelSize defaultSize,
                                               std::string preferencesDomain,
                                               std::function<void()> releaseGraph)
    : callbacks_(std::move(callbacks)), context_(std::move(context)),
      closing_(std::make_shared<quillon::PanelCloseRegistry>()),
      preferencesDomain_(std::move(preferencesDomain)), releaseGraph_(std::move(releaseGraph)) {
    // The root view follows the host's window; the widget itself publishes no size of its own.
    BoxLayouts::column(this, {}, 0);
    resize(static_cast<int>(std::lround(defaultSize.width)),
           static_cast<int>(std::lround(defaultSize.height)));
}

PanelHostingWidgetBase::~PanelHostingWidgetBase() {
    // Close actions run before the graph is released, while it still exists.
    auto teardown = [closing = closing_, release = releaseGraph_] {
        closing->run();
        if (release) release();
    };
    // The closure holds copies and no pointer to this widget, so a posted teardown can run after
    // the widget is gone.
    if (MainExecutor::isCurrent())
        teardown();
    else
        asio::post(MainExecutor::get(), std::move(teardown));
}

std::unique_ptr<QSettings> PanelHostingWidgetBase::appDefaults() const {
    return PanelDefaults::open(preferencesDomain_);
}

QWidget* PanelHostingWidgetBase::rootView() {
    // Not built in the constructor, where the subclass's makeRootView() can't be reached yet.
    if (!root_) {
        root_ = makeRootView();
        layout()->addWidget(root_);
        if (isVisible()) root_->show(); // at once, not at the layout's next pass
    }
    return root_;
}

void PanelHostingWidgetBase::showEvent(QShowEvent* event) {
    rootView();
    QWidget::showEvent(event);
}

const PanelHostingWidgetBase* PanelHostingWidgetBase::hostOf(const QWidget* widget) {
    // Starts at the widget itself, and the nearest host wins. Child widgets deleted by QWidget's
    // destructor no longer find this host, because its own part of the object is already destroyed
    // by then.
    for (; widget; widget = widget->parentWidget())
        if (const auto* host = dynamic_cast<const PanelHostingWidgetBase*>(widget)) return host;
    return nullptr;
}

const quillon::PanelContext& PanelHostingWidgetBase::contextOf(const QWidget* widget) {
    const auto* host = hostOf(widget);
    return host ? host->context_ : quillon::PanelContext::unavailable();
}

std::shared_ptr<quillon::PanelCloseRegistry> PanelHostingWidgetBase::closingOf(const QWidget* widget) {
    const auto* host = hostOf(widget);
    // Shared ownership lets the caller keep the registry past the host's destruction.
    return host ? host->closing_ : quillon::PanelCloseRegistry::processDefault();
}

} // namespace kadro
