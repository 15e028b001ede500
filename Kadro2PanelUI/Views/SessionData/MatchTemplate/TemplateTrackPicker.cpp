/*
 * Draws the destination of one analysed track as a button and opens the template-track menu in a
 * popover. A click creates the menu, a pick is reported through the callback, and then the popover
 * is dismissed. The shown destination changes only when the owner sends new inputs, which also
 * update a menu that is still open. popover_ is the one record of an open menu: present sets it,
 * and the close callback and the destructor clear it.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackPicker.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Popover/OverlayPopover.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kadro {
namespace {

// Used for painting and for hit testing, so the clickable shape matches the visible one.
constexpr int plateRadius = 10;
constexpr const char* newTrackTitle = "New Track";
constexpr const char* missingHelp = "Not in the Pro Tools session: the track lands here only if the template brings it.";

} // namespace

TemplateTrackPicker::TemplateTrackPicker(Inputs inputs, Pick onPick, QWidget* parent)
    : HoverTracking(parent), inputs_(std::move(inputs)), onPick_(std::move(onPick)),
      hover_(AppMotion::microFeedback(), *this) {
    setFont(PanelFont::of(TextStyle::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(plateHeight);
    setAccessibleName(accessibleLabel(inputs_.destination));
    connect(this, &QAbstractButton::clicked, this, [this] { present(); });
}

TemplateTrackPicker::~TemplateTrackPicker() {
    if (auto* open = popover_.data()) {
        // Cleared before dismissing, so that code which looks for the open popover meanwhile finds
        // none.
        popover_ = nullptr;
        open->dismiss();
    }
}

QColor TemplateTrackPicker::menuBackground() { return QColor(40, 40, 40); }

QString TemplateTrackPicker::accessibleLabel(const MatchTemplateRows::Destination& destination) {
    return QStringLiteral("Template track: ") +
           (destination.templateTrack ? QString::fromStdString(destination.templateTrack->name)
                                      : QString::fromLatin1(newTrackTitle));
}

void TemplateTrackPicker::setInputs(Inputs inputs) {
    // Equal inputs cause neither a repaint nor an update of the open menu.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    setAccessibleName(accessibleLabel(inputs_.destination));
    // Lets tracks that finish loading replace the loading line in an open menu.
    if (auto* m = menu()) m->setChoice(chosenName(), inputs_.tracks);
    update();
}

TemplateTrackMenu* TemplateTrackPicker::menu() const {
    // The cast relies on present, where popover_ is given a TemplateTrackMenu as its content.
    return popover_ ? static_cast<TemplateTrackMenu*>(popover_->content()) : nullptr;
}

QString TemplateTrackPicker::label() const {
    const auto& t = inputs_.destination.templateTrack;
    return t ? QString::fromStdString(t->name) : QString::fromLatin1(newTrackTitle);
}

// Gives no name for a new track, unlike label, so a template track that is really called "New
// Track" stays distinct from having none.
std::optional<std::string> TemplateTrackPicker::chosenName() const {
    const auto& t = inputs_.destination.templateTrack;
    return t ? std::optional(t->name) : std::nullopt;
}

// Does nothing while a popover is open, so there is one menu at a time. No failure text is passed,
// so missing tracks show as loading.
void TemplateTrackPicker::present() {
    if (popover_) return;
    auto* content = new TemplateTrackMenu(QString::fromLatin1(newTrackTitle), chosenName(), inputs_.tracks, std::nullopt,
                                          [this](const std::optional<std::string>& name) {
                                              if (onPick_) onPick_(name);
                                              // Checked again after the callback, which may
                                              // already have led to the popover closing.
                                              if (popover_) popover_->dismiss();
                                          });
    popover_ = new OverlayPopover(*this, content, [this] {
        // Without this reset the check at the top of present would block later clicks.
        popover_ = nullptr;
        update();
    });
}

QSize TemplateTrackPicker::sizeHint() const { return {120, plateHeight}; }

// The place of the dot, ring or warning sign, shared by painting and the tooltip test. The sign is
// 12 wide and the others 10, so the label starts at 10 + 12 + 8 = 30 or at 28.
QRectF TemplateTrackPicker::indicatorRect() const {
    const double side = inputs_.destination.templateTrack && inputs_.destination.templateTrack->isMissing ? 12 : 10;
    return {10, (height() - side) / 2.0, side, side};
}

// Clicks in the corners outside the rounded plate don't count.
bool TemplateTrackPicker::hitButton(const QPoint& pos) const {
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), plateRadius, plateRadius);
    return plate.contains(pos);
}

// The explanation appears only over the warning sign. Elsewhere a tooltip still on screen is
// hidden, and the event counts as handled either way.
bool TemplateTrackPicker::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto& t = inputs_.destination.templateTrack;
        auto* help = static_cast<QHelpEvent*>(event);
        if (t && t->isMissing && indicatorRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QString::fromLatin1(missingHelp), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractButton::event(event);
}

void TemplateTrackPicker::hoverChanged() {
    hover_.moveTo(isHovered() ? 1 : 0);
}

// Paints the plate, whose fill goes from 0.03 to 0.06 opacity as the hover level rises, then the
// indicator, the chevrons and the label between them.
void TemplateTrackPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = rect();
    const QColor primary = PanelColors::label(*this);
    CardPainting::fillRounded(p, plate, plateRadius, PanelColors::withOpacity(primary, 0.03 + 0.03 * hover_.value()));
    CardPainting::strokeInside(p, plate, plateRadius, 1.5, PanelColors::withOpacity(primary, 0.09));

    const QRectF mark = indicatorRect();
    const auto& t = inputs_.destination.templateTrack;
    // The missing case comes first, because a missing track is also a set one and would otherwise
    // get the plain dot.
    if (t && t->isMissing) {
        norvi::editor::EditorIcons::paint(p, QStringLiteral("exclamationmark.triangle.fill"), mark, QColor(255, 159, 10));
    } else if (t) {
        p.setPen(Qt::NoPen);
        p.setBrush(PanelColors::kadroARGB(inputs_.colorARGB));
        p.drawEllipse(mark);
        CardPainting::strokeInside(p, mark, mark.width() / 2, 0.5, PanelColors::withOpacity(primary, 0.15));
    } else {
        CardPainting::strokeInside(p, mark, mark.width() / 2, 1, PanelColors::withOpacity(primary, 0.3));
    }
    const double chevron = 9;
    // At a width of 200 the chevrons span 181 to 190 and the label ends 4 before them at 177. With
    // a dot it starts at 28, which leaves 149; a very narrow button gets 0 rather than a negative
    // width.
    const QRectF chevronRect(width() - 10 - chevron, (height() - chevron) / 2.0, chevron, chevron);
    const QColor secondary = PanelColors::secondaryLabel(*this);
    norvi::editor::EditorIcons::paint(p, QStringLiteral("chevron.up.chevron.down"), chevronRect, secondary);
    const double left = mark.right() + 8;
    CardPainting::drawLine(p, QRectF(left, 0, std::max(0.0, chevronRect.left() - 4 - left), height()), label(), font(),
                           isLabelSecondary() ? secondary : primary, Qt::ElideMiddle);
}

} // namespace kadro
