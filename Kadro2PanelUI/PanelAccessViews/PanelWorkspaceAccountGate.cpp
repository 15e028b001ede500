/*
 * Covers the workspace with a sign-in card for as long as the gate's model says so. Changes in
 * PanelAccess lead to refresh(), which compares the model's wish with the cover that exists and
 * opens or closes one. A request to leave, from the card's button or from PanelAccountGateLeave,
 * goes to the model, whose confirmation flag is bound to a dialog on the cover. The cover is a
 * sibling of the workspace, so disabling the workspace leaves the card usable.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelWorkspaceAccountGate.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kadro {

namespace {

// Dim black that ends every click on it.
class GateCover final : public QWidget {
public:
    explicit GateCover(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), PanelColors::black(0.4)); }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The sign-in card's frame: rounded 16, a faint border, shadowed.
class CardFrame final : public QWidget {
public:
    explicit CardFrame(QWidget* parent) : QWidget(parent) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(PanelColors::black(0.35));
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 8);
        setGraphicsEffect(shadow);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 16, 16);
        // A child would otherwise paint square corners over the rounded frame. The mask is in the
        // child's own coordinates, so this fits only a child that fills the frame from its top
        // left corner, as the layout without margins in open() ensures.
        for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(PanelColors::withOpacity(PanelColors::label(*this), 0.1), 1));
        // Inset by half a pixel, so the 1 wide stroke covers whole pixels inside the widget and is
        // not cut at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

PanelWorkspaceAccountGate::PanelWorkspaceAccountGate(QWidget& workspace, PanelAccess& access,
                                                     std::function<void()> onBackToStart)
    : QObject(&workspace), workspace_(workspace), model_(access, std::move(onBackToStart)),
      refresh_(access, this, [this] { refresh(); }) {
    workspace_.installEventFilter(this);
    QObject::connect(&PanelAccountGateLeave::center(), &PanelAccountGateLeave::posted, this,
                     [this] { model_.leaveRequested(); });
    // Lets the model ask which step the card is on; with no card there is no screen to report.
    model_.setShownScreen([this]() -> std::optional<PanelSignInModel::Screen> {
        if (!signIn_) return std::nullopt;
        return signIn_->model().screen();
    });
    // The buttons are made for the screen the card shows at the moment the confirmation comes up.
    model_.setOnPresenting([this] {
        if (!cover_) return;
        // open() has already made a dialog on the same flag, with buttons for the screen of that
        // time, so it is removed before the new one is made.
        delete dialog_.data();
        dialog_ = kadroDialog(*cover_, PanelAccountGateModel::dialogTitle, model_.isConfirmingLeave(),
                              QString(PanelAccountGateModel::dialogMessage), model_.dialogButtons());
    });
    // Access may already call for the cover when the gate is made, with no change to announce it.
    refresh();
}

// A cover on its way out goes too: its dialog observes this gate's model.
PanelWorkspaceAccountGate::~PanelWorkspaceAccountGate() {
    delete cover_;
    delete closing_;
}

bool PanelWorkspaceAccountGate::eventFilter(QObject* watched, QEvent* event) {
    // A move counts too, since the cover's geometry is in the coordinates of the parent it shares
    // with the workspace.
    if (watched == &workspace_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) fit();
    return QObject::eventFilter(watched, event);
}

void PanelWorkspaceAccountGate::fit() {
    if (cover_) cover_->setGeometry(workspace_.geometry());
}

void PanelWorkspaceAccountGate::refresh() {
    // The cover stops presses, but only disabling the workspace keeps its widgets from taking
    // keyboard focus and input.
    workspace_.setEnabled(!model_.isCovering());
    // Both conditions look at cover_, so repeated refreshes in the same state neither stack covers
    // nor close twice.
    if (model_.isCovering() && !cover_) open();
    if (!model_.isCovering() && cover_) close();
}

void PanelWorkspaceAccountGate::open() {
    cover_ = new GateCover(workspace_.parentWidget());
    auto* centring = new QVBoxLayout(cover_);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* frame = new CardFrame(cover_);
    frame->setFixedWidth(400);
    frame->setMaximumHeight(660);
    // The card grows with the workspace up to its maximum: a height of 600 leaves it 552 between
    // the margins, while 900 would leave 852 and the card stops at 660, centred.
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(0, 0, 0, 0);
    signIn_ = new PanelSignInView(model_.access(), PanelAccountGateModel::leaveTitle, [this] { model_.askToLeave(); },
                                  frame);
    inside->addWidget(signIn_);
    centring->addWidget(frame, 1, Qt::AlignHCenter);
    dialog_ = kadroDialog(*cover_, PanelAccountGateModel::dialogTitle, model_.isConfirmingLeave(),
                          QString(PanelAccountGateModel::dialogMessage), model_.dialogButtons());
    fit();
    cover_->show();
    cover_->raise();
}

void PanelWorkspaceAccountGate::close() {
    // The flag belongs to the model and outlives this cover; left on, it would be handed to the
    // dialog of the next open() as already confirming.
    model_.isConfirmingLeave().set(false);
    cover_->hide();
    cover_->deleteLater();
    // deleteLater keeps the cover alive until the event loop gets to it. Until then closing_ lets
    // the destructor reach it, and the cleared cover_ lets open() build a new one.
    closing_ = cover_;
    cover_ = nullptr;
}

} // namespace kadro
