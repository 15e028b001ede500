/*
 * Shows the sentence alone, or as a button with a turning chevron when there are items to list. A
 * click only toggles the model; the model's change then leads to refresh(), which creates the list
 * if needed and either starts the animation or jumps to its end. Each frame runs step(), which
 * sets the angle and the list's opacity and drops the list once a collapse is done.
 */
#include "Kadro2PanelUI/Components/Issues/IssueDisclosureView.h"

#include "Kadro2PanelUI/Components/Issues/IssueListView.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kadro {
namespace {

constexpr int chevronSide = 9;

QLabel* sentence(const IssueDisclosure& model) {
    auto* label = new QLabel(model.text());
    label->setWordWrap(true);
    label->setFont(PanelFont::of(TextStyle::caption));
    // A style sheet, not the palette: inside a button the label's palette gives way to the button's. Its
    // selector is the exact class, so tooltips (labels of a class of their own) keep their colours.
    const QColor tint = model.tint();
    label->setStyleSheet(QStringLiteral(".QLabel { color: rgba(%1, %2, %3, %4); }")
                             .arg(tint.red())
                             .arg(tint.green())
                             .arg(tint.blue())
                             .arg(tint.alpha()));
    // Clicks on the text fall through to the button around it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The chevron and the sentence as one plain button; the whole row is the hit area.
class DisclosureButton final : public QAbstractButton {
public:
    // The angle is a reference to the view's own field, so step() needs only to change the field
    // and call update().
    DisclosureButton(const IssueDisclosure& model, const double& degrees) : degrees_(degrees) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(chevronSide + 4, 0, 0, 0);
        layout->addWidget(sentence(model));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lines the chevron up with the first line of a wrapped sentence, not with the middle of
        // the row: a font 15 high gives (15 - 9) / 2 + 1 = 4.
        const double lineTop = (fontMetrics().height() - chevronSide) / 2.0 + 1;
        // The origin moves to the chevron's centre first, so the rotation turns it in place.
        painter.translate(chevronSide / 2.0, lineTop + chevronSide / 2.0);
        painter.rotate(degrees_);
        norvi::editor::EditorIcons::paint(painter, QStringLiteral("chevron.right"),
                                          QRectF(-chevronSide / 2.0, -chevronSide / 2.0, chevronSide, chevronSide),
                                          PanelColors::label(*this));
    }

private:
    const double& degrees_;
};

} // namespace

IssueDisclosureView::IssueDisclosureView(IssueDisclosure& model, QWidget* parent)
    : QWidget(parent), model_(model), refresh_(model, this, [this] { refresh(); }) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // the sentence wraps in the width offered
    auto* layout = BoxLayouts::column(this, {}, 6);
    if (!model_.canExpand()) {
        layout->addWidget(sentence(model_));
        // Without items button_ stays null, which refresh() couldn't bear; toggle() announces
        // nothing in that case.
        return;
    }
    button_ = new DisclosureButton(model_, chevronDegrees_);
    button_->setFont(PanelFont::of(TextStyle::caption));
    connect(button_, &QAbstractButton::clicked, this, [this] { model_.toggle(); });
    layout->addWidget(button_);
    AppMotion::structural().drive(animation_, this, [this](double progress) { step(progress); });
    chevronDegrees_ = model_.chevronDegrees(); // drawn as it stands, without moving
    // The angles are equal here, so this goes straight to step(1), and a model that is already
    // expanded gets its list at full opacity.
    refresh();
}

void IssueDisclosureView::refresh() {
    button_->setToolTip(model_.toolTip());
    button_->setAccessibleDescription(model_.accessibleValue());
    // A list still fading out from a collapse is reused when the model expands again.
    if (model_.isExpanded() && !list_) {
        list_ = new IssueListView(IssueList{model_.items()});
        list_->setGraphicsEffect(new QGraphicsOpacityEffect(list_));
        layout()->addWidget(list_);
    }
    // Starts from the angle as drawn, so a toggle in mid-turn doesn't jump: collapsing at 60
    // degrees runs from 60 to 0.
    fromDegrees_ = chevronDegrees_;
    animation_.stop();
    if (norvi::editor::ReduceMotion::isOn() || fromDegrees_ == model_.chevronDegrees())
        step(1);
    else
        animation_.start();
}

void IssueDisclosureView::step(double progress) {
    chevronDegrees_ = fromDegrees_ + (model_.chevronDegrees() - fromDegrees_) * progress;
    button_->update();
    if (!list_) return;
    const double opacity = model_.isExpanded() ? progress : 1 - progress;
    // The angle may overshoot with the spring (progress 1.2 gives 108 degrees on the way from 0 to
    // 90), but the opacity must stay within 0 to 1.
    static_cast<QGraphicsOpacityEffect*>(list_->graphicsEffect())->setOpacity(std::clamp(opacity, 0.0, 1.0));
    if (!model_.isExpanded() && progress >= 1) {
        // Hidden at once so it takes no more room; the deletion waits for the event loop, and the
        // cleared pointer makes the next expansion build a new list.
        list_->hide();
        list_->deleteLater();
        list_ = nullptr;
    }
}

} // namespace kadro
