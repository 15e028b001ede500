/*
 * Shows either a busy indicator or a failure with a retry button, chosen by whether the client
 * holds an error text. The widgets are built once; client changes and the first call in the
 * constructor lead to refresh(), which sets them from the client's current state. The view keeps
 * no state of its own about the connection.
 */
#include "Kadro2PanelUI/Views/Root/PanelConnectionView.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kadro {

PanelConnectionView::PanelConnectionView(std::shared_ptr<KadroPanelClient> client, QWidget* parent)
    : QWidget(parent), client_(std::move(client)), title_(new QLabel(this)), detail_(new QLabel(this)),
      progress_(new QProgressBar(this)), retry_(new QPushButton("Retry", this)) {
    auto* layout = BoxLayouts::column(this, {24, 24, 24, 24}, 12);
    layout->addStretch();
    progress_->setRange(0, 0); // busy
    progress_->setMaximumWidth(120);
    progress_->setTextVisible(false);
    layout->addWidget(progress_, 0, Qt::AlignHCenter);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    layout->addWidget(detail_); // the full width, its lines wrapped and centred
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addStretch();
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignHCenter);
    detail_->setFont(PanelFont::of(TextStyle::caption));
    // The click just starts the question again and leaves the widgets alone; they change when the
    // client reports a change.
    QObject::connect(retry_, &QPushButton::clicked, this, [this] {
        spawn(MainExecutor::get(), PanelTrustPolling::askOnce(client_), "connection retry");
    });
    // The client is shared and can outlive the view, so its observer checks a guarded pointer and
    // does nothing once the view is gone.
    QPointer<PanelConnectionView> self(this);
    client_->observeChanges([self] {
        if (self) self->refreshSoon_.request();
    });
    // The observer tells of later changes, so the state at construction has to be drawn here; an
    // error already held shows at once.
    refresh();
}

bool PanelConnectionView::showsFailure() const {
    return client_->error().has_value();
}

void PanelConnectionView::refresh() {
    // Read once, so the indicator, button and texts agree within one pass: an error hides the
    // indicator and shows the detail and the button, and no error does the reverse.
    const auto error = client_->error();
    progress_->setVisible(!error);
    retry_->setVisible(error.has_value());
    detail_->setVisible(error.has_value());
    title_->setText(error ? failedTitle : connectingText);
    title_->setFont(PanelFont::of(error ? TextStyle::headline : TextStyle::subheadline));
    detail_->setText(QString::fromStdString(error.value_or("")));
    // The colour is looked up on each refresh, starting from the label's own palette so that its
    // other colours stay as they are.
    QPalette palette = detail_->palette();
    palette.setColor(QPalette::WindowText, PanelColors::secondaryLabel(*this));
    detail_->setPalette(palette);
    if (!error) title_->setPalette(palette);
}

} // namespace kadro
