/*
 * Builds a window with its own title row, a toolbar and a container that shows either a plug-in
 * panel or a failure text. Showing one gives up the other: a panel is deleted, while the failure
 * label is only hidden and used again. Panels also go when the window closes or is destroyed, so
 * whoever passes one in hands over ownership.
 */
#include "StandIns/Host/HostWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace standin {

namespace {

QToolButton* titleButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

HostWindow::HostWindow(const QString& title, QWidget* parent)
    : QWidget(parent), container_(new QWidget(this)), toolBar_(new QToolBar(this)) {
    setWindowTitle(title);
    // Closing only hides the window; the object lives on and its owner decides when to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleRow = new QWidget(this);
    titleRow->setObjectName("kadro.window.titleRow");
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto* close = titleButton(titleRow, "kadro.window.close", QString::fromUtf8("\u2715"), "Close");
    auto* minimise = titleButton(titleRow, "kadro.window.minimise", QString::fromUtf8("\u2013"), "Minimise");
    auto* zoom = titleButton(titleRow, "kadro.window.zoom", QString::fromUtf8("\u25A1"), "Zoom");
    row->addWidget(close);
    row->addWidget(minimise);
    row->addWidget(zoom);
    auto* label = new QLabel(title, titleRow);
    row->addWidget(label, 1, Qt::AlignCenter);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(minimise, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(zoom, &QToolButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    layout->addWidget(titleRow);

    toolBar_->setObjectName("kadro.window.toolbar");
    // A disabled action serves as a plain caption in the toolbar.
    toolBar_->addAction("Stand-in for the plug-in host")->setEnabled(false);
    layout->addWidget(toolBar_);

    container_->setObjectName("kadro.window.container");
    container_->resize(containerWidth, containerHeight);
    // An explicit minimum takes the place of the one the content asks for, so the window can be
    // made smaller than its panel would like.
    container_->setMinimumSize(1, 1);
    containerLayout_ = new QVBoxLayout(container_);
    containerLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_, 1);
    // The title row and toolbar heights are added on top, so that the container itself starts at
    // its nominal size.
    resize(containerWidth, containerHeight + titleRow->sizeHint().height() + toolBar_->sizeHint().height());
}

// Windows first fill one row, then cascade diagonally. For an area 1600 wide and windows 600 wide,
// (1600 - 24) / 624 gives 2 per row, at x offsets 24 and 648. Index 2 is the first stepped one, at
// 24 + 32 = 56 in both directions. The maximum with 1 keeps a place in the row even when a window
// is wider than the area.
QPoint HostWindow::placement(int index, QSize window, QRect available) {
    constexpr int margin = 24, step = 32;
    const int across = std::max(1, (available.width() - margin) / (window.width() + margin));
    if (index < across)
        return available.topLeft() + QPoint(margin + index * (window.width() + margin), margin);
    const int stepped = index - across + 1;
    return available.topLeft() + QPoint(margin + stepped * step, margin + stepped * step);
}

HostWindow::~HostWindow() {
    releasePanel();
}

// The previous panel is deleted first, so the view passed in must not be the one already on show.
void HostWindow::showPanel(QWidget* view) {
    releasePanel();
    if (failure_) failure_->hide();
    panel_ = view;
    view->setParent(container_);
    containerLayout_->addWidget(view);
    // Changing the parent hides a widget, so it has to be shown again explicitly.
    view->show();
}

void HostWindow::showFailure(const QString& text) {
    releasePanel();
    // The label is created on the first failure and kept for later ones.
    if (!failure_) {
        failure_ = new QLabel(container_);
        failure_->setObjectName("kadro.window.failure");
        failure_->setWordWrap(true);
        failure_->setAlignment(Qt::AlignCenter);
        failure_->setMargin(16);
        containerLayout_->addWidget(failure_);
    }
    failure_->setText(text);
    failure_->show();
}

QString HostWindow::failureText() const {
    // isHidden asks whether the label itself was hidden, not whether it is on screen, so the text
    // is reported even before the window is shown. A label hidden by showPanel still holds its old
    // text, which must not be returned.
    return failure_ && !failure_->isHidden() ? failure_->text() : QString();
}

void HostWindow::releasePanel() {
    if (panel_) delete panel_.data();
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The panel goes on closing, not only on destruction, because the window object outlives the
    // close.
    releasePanel();
    QWidget::closeEvent(event);
}

} // namespace standin
