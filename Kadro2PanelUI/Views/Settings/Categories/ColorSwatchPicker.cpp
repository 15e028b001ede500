/*
 * Shows one colour as a capsule and, when clicked, builds a pop-up whose buttons each carry a
 * value. Every button ends in choose(), which hides the pop-up and passes the value on. That path
 * leaves argb_ alone; setArgb() is what changes it. The content is made anew at each opening, so
 * the ringed cell follows the colour held at that moment. The lookups cells() and choiceButton()
 * find their buttons by a property and an object name set while the content is built.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/ColorSwatchPicker.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kadro {
namespace {

// Name of the dynamic property that tells palette cells from the text buttons, which are
// QAbstractButtons in the same pop-up too.
constexpr const char* swatchCellMark = "kadroSwatchCell";

// One palette cell: a 15 × 15 rounded square, ringed in the accent colour when selected.
class SwatchCell final : public QAbstractButton {
public:
    // The ring is settled here for the cell's lifetime: a later setArgb() shows in the palette
    // only after the next present() builds new cells.
    SwatchCell(std::uint32_t argb, bool isSelected, const QString& name) : argb_(argb), isSelected_(isSelected) {
        setToolTip("Pro Tools colour " + name);
        setAccessibleName("Palette colour " + name);
        if (isSelected) setAccessibleDescription("Selected");
        setCheckable(false);
        setProperty(swatchCellMark, true);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return {15, 15}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(shape, PanelColors::kadroARGB(argb_));
        const double w = isSelected_ ? 2 : 1;
        painter.setPen(QPen(isSelected_ ? PanelColors::accent() : PanelColors::white(0.12), w));
        // A pen is centred on its path, so the outline is pulled in by half its width (1 for the
        // selected ring, 0.5 otherwise) to keep the whole stroke inside the cell.
        painter.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 2, 2);
    }

private:
    std::uint32_t argb_;
    bool isSelected_;
};

QPushButton* swatchTextChoice(const QString& title, const QString& tooltip) {
    auto* button = new QPushButton(title);
    // choiceButton() finds the button by this name, so it has to stay equal to the title.
    button->setObjectName(title);
    button->setToolTip(tooltip);
    button->setFont(PanelFont::of(TextStyle::footnote));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgba(255,255,255,0.85); border: none; padding: 2px 4px; }"
                                         "QPushButton:hover { color: white; }"));
    return button;
}

} // namespace

ColorSwatchPicker::ColorSwatchPicker(std::uint32_t argb, bool allowsInherit, Pick onPick, QWidget* parent)
    : QAbstractButton(parent), argb_(argb), allowsInherit_(allowsInherit), onPick_(std::move(onPick)) {
    setToolTip("Colour, from the Pro Tools palette");
    setCursor(Qt::PointingHandCursor);
    setFixedSize(26, 14);
    connect(this, &QAbstractButton::clicked, this, [this] { present(); });
}

// popover_ is a QPointer: if the pop-up was already destroyed elsewhere it reads null, and
// deleting null does nothing.
ColorSwatchPicker::~ColorSwatchPicker() { delete popover_.data(); }

void ColorSwatchPicker::setArgb(std::uint32_t argb) {
    if (argb == argb_) return;
    argb_ = argb;
    update();
}

// A click while the pop-up is visible changes nothing. One that is hidden but still held is
// deleted and replaced, since its cells carry the ring of an earlier colour.
void ColorSwatchPicker::present() {
    if (isPresented()) return;
    delete popover_.data();
    popover_ = new PanelPopover(*this, {});
    popover_->setContent(makeContent());
    popover_->open();
}

QWidget* ColorSwatchPicker::makeContent() {
    auto* content = new QWidget;
    auto* column = BoxLayouts::column(content, {12, 12, 12, 12}, 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    for (std::size_t i = 0; i < ProToolsPalette::count; ++i) {
        const std::uint32_t value = ProToolsPalette::colors[i];
        const auto cell = ProToolsPalette::cell(i);
        auto* button = new SwatchCell(value, value == argb_, QString("%1-%2").arg(cell.row).arg(cell.column));
        connect(button, &QAbstractButton::clicked, this, [this, value] { choose(value); });
        // Cells fill the grid row by row: the quotient is the row and the remainder the column, so
        // index 0 lands at (0, 0) and index `columns` at (1, 0).
        grid->addWidget(button, int(i / ProToolsPalette::columns), int(i % ProToolsPalette::columns), Qt::AlignCenter);
    }
    column->addLayout(grid);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.12);"));
    column->addWidget(rule);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(8);
    // `add` may capture by reference because it is used only inside this function; the click
    // handler outlives it and therefore copies `value`.
    auto add = [&](const QString& title, const QString& tip, std::optional<std::uint32_t> value) {
        auto* button = swatchTextChoice(title, tip);
        connect(button, &QAbstractButton::clicked, this, [this, value] { choose(value); });
        choices->addWidget(button);
    };
    // An absent value means inherit and 0 means no colour. The two must stay distinct, which is
    // why the callback takes an optional and not a plain number.
    if (allowsInherit_) add("Inherit", "Take the category's colour", std::nullopt);
    add("None", QString::fromUtf8("Don't colour these tracks in Pro Tools"), 0u);
    add("Default", QString::fromUtf8("Pro Tools' default track colour"), defaultColor);
    choices->addStretch(1);
    column->addLayout(choices);
    return content;
}

void ColorSwatchPicker::choose(std::optional<std::uint32_t> value) {
    // The owner may rebuild the row (and this picker) in answer: close first.
    QPointer<PanelPopover> open = popover_;
    // A copy, because the callback may destroy this picker and onPick_ with it while it is still
    // running. Nothing after the call touches a member.
    auto pick = onPick_;
    if (open) open->hide();
    if (pick) pick(value);
}

// Depends on the pop-up existing, not on its being visible; the result is empty before the first
// opening. The pointers belong to the pop-up and die with it.
std::vector<QAbstractButton*> ColorSwatchPicker::cells() const {
    std::vector<QAbstractButton*> out;
    if (!popover_) return out;
    for (auto* button : popover_->findChildren<QAbstractButton*>())
        if (button->property(swatchCellMark).toBool()) out.push_back(button);
    return out;
}

QAbstractButton* ColorSwatchPicker::choiceButton(const QString& title) const {
    return popover_ ? popover_->findChild<QAbstractButton*>(title) : nullptr;
}

void ColorSwatchPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes the ends full half-circles: 14 high, less 0.5 on each side, gives 13
    // and a radius of 6.5.
    const double r = box.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(box, r, r);
    // 0, the value "None" hands over, is not converted as a colour but drawn as a black capsule.
    painter.fillPath(capsule, argb_ == 0 ? QColor(Qt::black) : PanelColors::kadroARGB(argb_));
    painter.setPen(QPen(PanelColors::withOpacity(PanelColors::label(*this), 0.15), 1));
    painter.drawPath(capsule);
}

bool ColorSwatchPicker::isPresented() const { return popover_ && popover_->isVisible(); }

PanelPopover* ColorSwatchPicker::popover() const { return popover_.data(); }

} // namespace kadro
