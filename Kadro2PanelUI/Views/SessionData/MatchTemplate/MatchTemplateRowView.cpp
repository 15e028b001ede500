/*
 * Builds one row of the list and keeps it in step with the model. The row holds its own copy of
 * the row data, but asks the model for colours, destination, selection and menu tracks whenever it
 * needs them, so a model change shows fully after the next setRow. Input runs the other way: left
 * presses, picks and menu actions go to the model with the row's id, and the row itself changes
 * neither selection nor destination.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateRowView.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/ElidedLine.h"
#include "Kadro2PanelUI/Components/Support/RoundedClip.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/ColorDot.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackPicker.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace kadro {

// The analysed track's 12 pt colour dot with a faint edge.
class MatchTemplateRowView::Dot final : public QWidget {
public:
    explicit Dot(std::uint32_t argb) : argb_(argb) {
        setFixedSize(12, 12);
        // Presses on the dot go to the widgets beneath it, so a click there selects the row too.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColour(std::uint32_t argb) {
        argb_ = argb;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(PanelColors::kadroARGB(argb_));
        p.drawEllipse(QRectF(rect()));
        // The radius 6 is half the fixed 12, which turns the rounded outline into a circle.
        CardPainting::strokeInside(p, rect(), 6, 0.5, PanelColors::withOpacity(PanelColors::label(*this), 0.15));
    }

private:
    std::uint32_t argb_;
};

namespace {

TemplateTrackPicker::Inputs pickerInputs(const SessionDataViewModel& model, const MatchTemplateRows::Row& row) {
    return {model.destination(row), model.destinationColour(row), model.menuTracks()};
}

} // namespace

// dot_ and name_ are built from row_, which is declared before them and so already holds the
// moved-in row.
MatchTemplateRowView::MatchTemplateRowView(SessionDataViewModel& model, Row row, QWidget* parent)
    : HoverTracking(parent), model_(model), row_(std::move(row)), dot_(new Dot(model.landedColour(row_))),
      name_(new ElidedLine(QString::fromStdString(row_.name), Qt::ElideMiddle)), hover_(AppMotion::microFeedback(), *this) {
    auto* line = BoxLayouts::row(this, {16, 5, 16, 5}, 0);
    auto* track = new QWidget;
    track->setMinimumHeight(30);
    auto* trackLine = BoxLayouts::row(track, {}, 8);
    trackLine->addWidget(dot_);
    trackLine->addWidget(name_, 1);
    line->addWidget(track, 1);
    auto* arrow = new SymbolLabel(QStringLiteral("arrow.right"), 12, CardPainting::tertiaryLabel(*this));
    arrow->setFixedWidth(36);
    line->addWidget(arrow);
    // The callback reads row_.id when the pick happens, so it follows a row replaced through
    // setRow.
    picker_ = new TemplateTrackPicker(pickerInputs(model_, row_), [this](const std::optional<std::string>& name) {
        model_.assign(name, row_.id);
    });
    line->addWidget(picker_, 1);
    // Sets the tooltip and the accessible texts, which the lines above leave out.
    setRow(row_);
}

void MatchTemplateRowView::setRow(Row row) {
    row_ = std::move(row);
    dot_->setColour(model_.landedColour(row_));
    name_->setText(QString::fromStdString(row_.name));
    // The tooltip sits on the box around the dot and the name and gives in full what the line may
    // elide.
    name_->parentWidget()->setToolTip(name_->text());
    picker_->setInputs(pickerInputs(model_, row_));
    setAccessibleName(QString::fromStdString(row_.name));
    setAccessibleDescription(isSelected() ? QStringLiteral("Selected") : QString());
    update();
}

bool MatchTemplateRowView::isSelected() const { return model_.selection().contains(row_.id); }

// Shift is tested first, so Shift together with Control extends.
MatchTemplateRows::ClickKind MatchTemplateRowView::clickKind(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) return MatchTemplateRows::ClickKind::extend;
    if (modifiers & Qt::ControlModifier) return MatchTemplateRows::ClickKind::toggle;
    return MatchTemplateRows::ClickKind::plain;
}

QString MatchTemplateRowView::assignTitle(std::size_t count) {
    return QStringLiteral("Assign %1 %2 to:").arg(count).arg(count == 1 ? QStringLiteral("track") : QStringLiteral("tracks"));
}

QMenu* MatchTemplateRowView::assignMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The title is a disabled action, so it can't be picked.
    menu->addAction(assignTitle(model_.contextTargetCount(row_.id)))->setEnabled(false);
    const auto id = row_.id;
    SessionDataViewModel& m = model_;
    // The action captures the model and a copy of the id, not this row, so it still names the same
    // track if setRow changes row_ while the menu is open.
    auto add = [&](const QString& title, std::optional<std::uint32_t> dot, std::optional<std::string> name) {
        auto* item = menu->addAction(QIcon(ColorDot::image(dot)), title);
        QObject::connect(item, &QAction::triggered, menu, [&m, id, name] { m.assignFromContextMenu(name, id); });
    };
    add(QStringLiteral("New Track"), std::nullopt, std::nullopt);
    // While no tracks are loaded the loop runs over an empty vector and the menu offers just "New
    // Track". A track without a colour gets the grey dot, since a missing dot marks "New Track".
    for (const auto& t : model_.menuTracks().value_or(std::vector<TemplateTrack>{}))
        add(QString::fromStdString(t.name), t.colorARGB.value_or(uncolouredDot), t.name);
    return menu;
}

// The selection changes on press, not on release; other buttons leave it alone.
void MatchTemplateRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    model_.click(row_.id, clickKind(event->modifiers()));
}

void MatchTemplateRowView::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = assignMenu(this);
    // popup returns at once, so the menu has to outlive this call and is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void MatchTemplateRowView::hoverChanged() {
    hover_.moveTo(isHovered() ? 1 : 0);
}

// Selection wins over hover. Halfway through the hover fade the opacity is 0.04 * 0.5 = 0.02, and
// a row with neither paints nothing.
void MatchTemplateRowView::paintEvent(QPaintEvent*) {
    QColor fill;
    if (isSelected())
        fill = PanelColors::withOpacity(PanelColors::accent(), 0.16);
    else if (hover_.value() > 0)
        fill = PanelColors::withOpacity(PanelColors::label(*this), 0.04 * hover_.value());
    else
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(RoundedClip::shapeFor(*this));
    p.fillRect(rect(), fill);
}

} // namespace kadro
