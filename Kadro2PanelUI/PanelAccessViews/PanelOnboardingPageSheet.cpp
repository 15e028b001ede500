/*
 * Shows a hosted page in a fixed-size sheet. The page, a spinner and a failure line share one grid
 * cell, and the load state decides which of them are visible. The page hands its state changes and
 * app links to callbacks of the sheet. The Close button, a matching link and Escape all end in
 * reject, which closes the dialog and then tells the owner.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelOnboardingPageSheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/SheetVeil.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kadro {

PanelOnboardingPageSheet::PanelOnboardingPageSheet(QUrl url, std::function<void()> onClose, QWidget* parent,
                                                   std::chrono::milliseconds timeout)
    : QDialog(parent), onClose_(std::move(onClose)) {
    SheetVeil::install(*this);
    setFixedSize(960, 640);
    auto* rows = BoxLayouts::column(this, {}, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    bar->addStretch(1);
    close_ = new QPushButton("Close", this);
    // Push buttons in a dialog are auto-default otherwise, so Return could press Close.
    close_->setAutoDefault(false);
    QObject::connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    bar->addWidget(close_);
    rows->addLayout(bar);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    rows->addWidget(line);

    auto* stack = new QWidget(this);
    auto* layers = new QGridLayout(stack);
    layers->setContentsMargins(0, 0, 0, 0);
    // The indicators exist before the page, which may report a failure while it is made.
    spinner_ = AccountWidgets::spinner(16, stack);
    failed_ = AccountWidgets::text(failedText, TextStyle::callout, AccountWidgets::Ink::secondary, QFont::Normal, stack);
    failed_->setWordWrap(false);
    page_ = new WebPageView(
        std::move(url), [this](WebPageView::LoadState s) { setState(s); }, [this](const QUrl& link) { appLink(link); },
        stack, timeout);
    layers->addWidget(page_, 0, 0);
    layers->addWidget(spinner_, 0, 0, Qt::AlignCenter);
    layers->addWidget(failed_, 0, 0, Qt::AlignCenter);
    // With stretch 1 the page area takes all the height that the bar and the line leave of the
    // 640.
    rows->addWidget(stack, 1);
    setState(state_);
}

void PanelOnboardingPageSheet::setState(WebPageView::LoadState state) {
    state_ = state;
    spinner_->setVisible(state == WebPageView::LoadState::loading);
    failed_->setVisible(state == WebPageView::LoadState::failed);
    // A failed load leaves the engine's own error page: the line takes the page's place, not a place on it.
    page_->setVisible(state != WebPageView::LoadState::failed);
    // The three widgets overlap in one cell, so the indicators are lifted above the page.
    spinner_->raise();
    failed_->raise();
}

void PanelOnboardingPageSheet::appLink(const QUrl& link) {
    if (link.toString().contains("skip_onboarding")) reject();
}

void PanelOnboardingPageSheet::reject() {
    // The base call comes first, so the owner's callback runs with the dialog already hidden; an
    // empty callback is skipped.
    QDialog::reject();
    if (onClose_) onClose_();
}

} // namespace kadro
