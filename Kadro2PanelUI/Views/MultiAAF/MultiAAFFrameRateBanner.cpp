/*
 * Shows the mixed-rate warning beside a pull-down of rates and reports the picked rate through a
 * callback. The constructor builds the fixed widgets, but message, button title and menu stay
 * empty until setArrangement() fills them. Picking a rate only calls onSelect; the banner's texts
 * change with the next setArrangement().
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFFrameRateBanner.h"

#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFBannerTexts.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace kadro {
namespace {

namespace look = multi_aaf_look;

// The borderless pull-down on its faint plate.
class MenuButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // The base class is not called, so the style draws no frame, menu arrow or pressed state; only
    // the plate and text appear.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        look::paintPlate(painter, rect(), look::white255(8), look::white255(20), 6);
        painter.setPen(look::label());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    QSize sizeHint() const override {
        // Matches the custom painting: 10 points of room on each side and 6 above and below, so a
        // text of 60 by 16 asks for 80 by 28.
        const QSize text = fontMetrics().size(0, this->text());
        return {text.width() + 20, text.height() + 12};
    }
};

} // namespace

MultiAAFFrameRateBanner::MultiAAFFrameRateBanner(std::function<void(double)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    row->addWidget(new SymbolLabel("exclamationmark.triangle.fill", 20, look::accent(0.85), this), 0, Qt::AlignTop);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setFont(look::font(TextStyle::callout, QFont::Medium));
    look::colour(*message_, look::label());
    row->addWidget(message_, 1);
    row->addSpacing(12);
    auto* normalise = new QLabel("Normalize to", this);
    normalise->setFont(look::font(TextStyle::callout, QFont::Medium));
    look::colour(*normalise, look::secondary());
    row->addWidget(normalise);
    button_ = new MenuButton(this);
    button_->setFont(look::monospacedDigits(TextStyle::callout, QFont::Medium));
    // The button has no click action of its own, so a press opens the menu straight away.
    button_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(button_);
    button_->setMenu(menu_);
    row->addWidget(button_);
}

QString MultiAAFFrameRateBanner::message() const { return message_->text(); }

void MultiAAFFrameRateBanner::setArrangement(const MultiAAFArrangement& arrangement) {
    message_->setText(QString::fromStdString(MultiAAFBannerTexts::frameRateMessage(arrangement)));
    button_->setText(QString::fromStdString(MultiAAFBannerTexts::frameRateMenuTitle(arrangement)));
    // The size hint follows the text, so the layout has to measure the button again.
    button_->updateGeometry();
    // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
    // calls do not pile up items or callbacks.
    menu_->clear();
    for (const auto& item : MultiAAFBannerTexts::frameRateMenu(arrangement)) {
        auto* action = menu_->addAction(QString::fromStdString(item.title));
        action->setCheckable(true);
        action->setChecked(item.checked);
        // The rate is captured by value because item ends with its loop pass, long before the
        // action is triggered.
        QObject::connect(action, &QAction::triggered, this, [this, rate = item.rate] { onSelect_(rate); });
    }
}

void MultiAAFFrameRateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look::paintPlate(painter, rect(), look::accent(31 / 255.0), look::accent(0.32), 7);
}

} // namespace kadro
