/*
 * Builds the widget a panel graph shows and hands it over in a Composition. The widget stacks two
 * pages, the connection view at index 0 and a text notice at index 1, and picks between them by
 * the trust value the client holds. Changes of the client arrive as queued refreshes. A polling
 * task that runs from show to hide, and one extra question per activation, keep that value up to
 * date.
 */
#include "Kadro2PanelUI/Views/Root/PanelRootComposition.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Shell/ApplicationActivation.h"
#include "Kadro2PanelUI/Shell/PanelColors.h"
#include "Kadro2PanelUI/Shell/PanelFont.h"
#include "Kadro2PanelUI/Views/Root/PanelConnectionView.h"
#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QStackedLayout>

namespace kadro {

namespace {

// The connection part of the root view's content switch, over the client alone.
class ConnectionRoot final : public QWidget {
public:
    explicit ConnectionRoot(std::shared_ptr<KadroPanelClient> client)
        : client_(std::move(client)), stack_(new QStackedLayout(this)), notice_(new QLabel(this)) {
        setObjectName("kadro.root");
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
        setPalette(palette);
        stack_->addWidget(new PanelConnectionView(client_, this));
        notice_->setWordWrap(true);
        notice_->setAlignment(Qt::AlignCenter);
        notice_->setMargin(24);
        notice_->setFont(PanelFont::of(TextStyle::callout));
        stack_->addWidget(notice_);
        // The callback does not keep the widget alive, and the queued call runs later still, so
        // the guarded pointer is tested before queueing and again when the call runs.
        QPointer<ConnectionRoot> self(this);
        client_->observeChanges([self] {
            if (self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->refresh(); }, Qt::QueuedConnection);
        });
        ApplicationActivation::onActivation(this, [this] {
            spawn(MainExecutor::get(), PanelTrustPolling::askOnce(client_), "trust on activation");
        });
        refresh();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        polling_ = spawn(MainExecutor::get(), PanelTrustPolling::poll(client_, ContinuousClock::shared()),
                         "trust polling");
    }
    void hideEvent(QHideEvent* event) override {
        // The next show starts a fresh poll, which asks at once.
        polling_.cancel();
        QWidget::hideEvent(event);
    }

private:
    void refresh() {
        // An empty optional shows page 0. Otherwise page 1 is up, with untrustedText for false and
        // withoutWorkspaceText for true; the old notice text stays untouched while page 0 shows.
        const auto trusted = client_->trusted();
        stack_->setCurrentIndex(trusted ? 1 : 0);
        if (trusted) notice_->setText(*trusted ? PanelRootComposition::withoutWorkspaceText
                                               : PanelRootComposition::untrustedText);
    }

    std::shared_ptr<KadroPanelClient> client_;
    QStackedLayout* stack_;
    QLabel* notice_;
    TaskHandle polling_;
};

} // namespace

Kadro2PanelGraph::Composition PanelRootComposition::compose(const std::shared_ptr<KadroPanelClient>& client) {
    Kadro2PanelGraph::Composition composition;
    // Made without a parent, so no other widget owns it at this point.
    composition.rootView = new ConnectionRoot(client);
    return composition;
}

} // namespace kadro
