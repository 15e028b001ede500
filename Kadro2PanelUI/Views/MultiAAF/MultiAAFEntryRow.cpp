/*
 * Shows one arrangement entry as a row of hand-placed cells and passes the user's edits on through
 * the Actions callbacks. The constructor builds the cells from a model that is not changed
 * afterwards, so a changed entry needs a new row. Resizing runs layOut(), which places the cells
 * by the column widths of MultiAAFColumns. Mouse events on the handle come in through the event
 * filter and can start a drag, while hovering drives an animated tint.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRow.h"

#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFColumns.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kadro {
namespace {

namespace look = multi_aaf_look;

// A 26-point square button: a symbol on an optional tile, with its own hover state, which fades in and
// out on the feedback motion.
class TileSymbolButton final : public QAbstractButton {
public:
    using Look = std::function<std::pair<QColor, QColor>(bool enabled, bool hovered)>; // symbol, tile

    TileSymbolButton(QString symbol, int symbolSide, Look look, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), side_(symbolSide), look_(std::move(look)),
          hover_(AppMotion::microFeedback(), *this) {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
    }
    bool isHovered() const { return hovered_; }
    double hoverLevel() const { return hover_.value(); }
    QColor symbolColour() const { return colours().first; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto [symbol, tile] = colours();
        look::paintPlate(painter, rect(), tile, QColor(), 5);
        // Centres the symbol in the square: a side of 16 in 26 leaves an inset of 5, a side of 18
        // leaves 4.
        const double inset = (width() - side_) / 2.0;
        norvi::editor::EditorIcons::paint(painter, symbol_, QRectF(rect()).adjusted(inset, inset, -inset, -inset), symbol);
    }
    void enterEvent(QEnterEvent*) override { setHovered(true); }
    void leaveEvent(QEvent*) override { setHovered(false); }

private:
    // The look between not hovered and hovered, as far as the hover has come.
    std::pair<QColor, QColor> colours() const {
        // Both looks are asked for at each paint with the current enabled state, so only the hover
        // part is blended and enabling or disabling takes effect without a fade.
        const auto [symbolOff, tileOff] = look_(isEnabled(), false);
        const auto [symbolOn, tileOn] = look_(isEnabled(), true);
        return {look::mix(symbolOff, symbolOn, hover_.value()), look::mix(tileOff, tileOn, hover_.value())};
    }
    void setHovered(bool on) {
        // The flag flips at once while the level travels to its target, so isHovered() and
        // hoverLevel() can disagree during the fade.
        hovered_ = on;
        hover_.moveTo(on ? 1 : 0);
    }
    QString symbol_;
    int side_;
    Look look_;
    bool hovered_ = false;
    AnimatedLevel hover_;
};

// The file's red document tile.
class DocTile final : public QWidget {
public:
    explicit DocTile(QWidget* parent) : QWidget(parent) { setFixedSize(28, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        look::paintPlate(painter, rect(), look::alertRed(0.1), look::alertRed(0.35), 5);
        norvi::editor::EditorIcons::paint(painter, "doc", QRectF(6, 8, 16, 16), look::alertRed());
    }
};

QLabel* label(const QString& text, QFont font, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    look::colour(*l, colour);
    return l;
}

// The file cell: the red document tile, the name and the size and counts line.
QWidget* fileCell(const MultiAAFEntryRowModel& row, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* tile = new DocTile(cell);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* name = new ElidedLabel(QString::fromStdString(row.name()), cell);
    name->setFont(look::font(TextStyle::body, QFont::Medium));
    look::colour(*name, look::label());
    auto* info = new ElidedLabel(QString::fromStdString(row.infoLine()), cell);
    info->setFont(look::font(TextStyle::subheadline));
    look::colour(*info, look::tertiary());
    text->addWidget(name);
    text->addWidget(info);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(tile);
    // The stretch gives the texts all the width the fixed 28-point tile leaves. The text layout
    // was created without a parent and is adopted here.
    layout->addLayout(text, 1);
    return cell;
}

} // namespace

// The callbacks for timecode, link and delete are called without a check, so they must be set:
// invoking an empty std::function throws. Only dragItem may be left empty.
MultiAAFEntryRow::MultiAAFEntryRow(MultiAAFEntryRowModel row, Actions actions, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), actions_(std::move(actions)),
      hover_(std::make_unique<AnimatedLevel>(AppMotion::microFeedback(), *this)) {
    setAttribute(Qt::WA_Hover);
    handle_ = new SymbolLabel("line.3.horizontal", 16, look::tertiary(), this);
    // The handle has to receive mouse events itself, or the event filter installed below would see
    // no presses and no drag could start.
    handle_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    handle_->setToolTip("Drag to reorder");
    handle_->setCursor(Qt::OpenHandCursor);
    handle_->installEventFilter(this);
    number_ = label(QString::fromStdString(row_.numberText()), look::monospacedDigits(TextStyle::callout, QFont::DemiBold, 0.6),
                    look::tertiary(), this);
    fileCell_ = fileCell(row_, this);
    duration_ = label(QString::fromStdString(row_.durationText()), look::monospacedDigits(TextStyle::body, QFont::Normal, 0.4),
                      look::secondary(), this);
    start_ = new TimecodeCounterField(QString::fromStdString(row_.startText()),
                                      [this](const QString& text) { actions_.onTimecode(text); }, this);
    // Copied into the look function, which is called at paint time. The copy cannot go stale
    // because row_ stays as it was built.
    const bool tinted = row_.linkTinted();
    link_ = new TileSymbolButton(QString::fromStdString(row_.linkSymbol()), 16,
                             [tinted](bool enabled, bool hovered) -> std::pair<QColor, QColor> {
                                 // Disabled is tested first, so the first row's button is faint
                                 // and untinted whatever its link mode. A tinted button looks the
                                 // same hovered or not.
                                 if (!enabled) return {PanelColors::withOpacity(look::tertiary(), 0.4), QColor()};
                                 if (tinted) return {look::accent(), look::accent(0.08)};
                                 return {hovered ? look::label() : look::tertiary(), QColor()};
                             },
                             this);
    link_->setEnabled(row_.linkEnabled());
    link_->setToolTip(QString::fromStdString(row_.linkTooltip()));
    QObject::connect(link_, &QAbstractButton::clicked, this, [this] { actions_.onCycleLink(); });
    badge_ = label(QString::fromStdString(row_.frameRateText()), look::monospacedDigits(TextStyle::subheadline, QFont::Medium),
                   look::secondary(), this);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setToolTip(QString::fromStdString(row_.frameRateTooltip()));
    badge_->setStyleSheet("QLabel { background: rgba(255,255,255,8); border: 1px solid rgba(255,255,255,20);"
                          " border-radius: 6px; padding: 5px 0; }");
    delete_ = new TileSymbolButton("trash", 18,
                               [](bool, bool hovered) -> std::pair<QColor, QColor> {
                                   if (hovered) return {look::alertRed(), look::alertRed(0.1)};
                                   return {look::tertiary(), QColor()};
                               },
                               this);
    delete_->setToolTip("Remove");
    QObject::connect(delete_, &QAbstractButton::clicked, this, [this] { actions_.onDelete(); });
    // Without an overlap warning_ stays null, and both sizeHint() and layOut() use that to leave
    // out the extra line.
    if (auto overlap = row_.overlapText()) {
        warning_ = label(QString::fromStdString(*overlap), look::font(TextStyle::subheadline, QFont::Medium),
                         PanelColors::alertText(), this);
    }
}

QSize MultiAAFEntryRow::sizeHint() const {
    // A plain row is 2 * 14 + 32 = 60 high. A warning label 16 high adds 8 + 16 and makes it 84.
    // The width is 382 + 40 = 422, at which the two flexible columns have no width.
    int h = 2 * paddingY + lineHeight;
    if (warning_) h += warningSpacing + warning_->sizeHint().height();
    return {int(MultiAAFColumns::fixedWidth) + 2 * padding, h};
}

// Index 4 is the file column in the row's list of widths and index 5 the duration. At a row width
// of 1122, 700 points remain after padding and fixed columns, so a unit is 100, the file column
// 500 and the duration 200.
double MultiAAFEntryRow::fileWidth() const { return MultiAAFColumns::row(width() - 2 * padding)[4]; }

double MultiAAFEntryRow::durationWidth() const { return MultiAAFColumns::row(width() - 2 * padding)[5]; }

void MultiAAFEntryRow::resizeEvent(QResizeEvent*) { layOut(); }

void MultiAAFEntryRow::layOut() {
    const auto widths = MultiAAFColumns::row(width() - 2 * padding);
    // The slots must match MultiAAFColumns::row() in number and order, since both are walked with
    // the same index. A null slot is a gap that only moves x on.
    std::array<QWidget*, 13> cells{handle_, nullptr, number_, nullptr, fileCell_, duration_, start_,
                                   nullptr, link_,   nullptr, badge_,  nullptr, delete_};
    double x = padding;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (auto* cell = cells[i]) {
            const QSize hint = cell->sizeHint();
            // The buttons keep their 26-point square whatever the column width. In the 33-point
            // link column that leaves 7 points, so the button starts 3 points in after truncation.
            const bool centred = cell == link_ || cell == delete_;
            const int w = centred ? 26 : int(widths[i]);
            const int h = cell == start_ ? TimecodeCounterField::boxHeight
                          : centred    ? 26
                          : cell == badge_ ? hint.height()
                                           : lineHeight;
            const int left = int(x) + (centred ? int((widths[i] - 26) / 2) : 0);
            // Lower cells are centred on the line: a 26-high button sits at 14 + (32 - 26) / 2 =
            // 17.
            cell->setGeometry(left, paddingY + (lineHeight - h) / 2, w, h);
            // The flexible columns shrink to nothing in a row of 422 or less, and their cells are
            // hidden then. They come back once their width reaches a whole point.
            cell->setVisible(w > 0);
        }
        // The position is summed in doubles and truncated only when a cell is placed, so rounding
        // losses do not add up along the row.
        x += widths[i];
    }
    // The width takes off the same amount as the left offset, so the warning reaches exactly to
    // the row's right edge.
    if (warning_) warning_->setGeometry(padding + 88, paddingY + lineHeight + warningSpacing, width() - padding - 88,
                                        warning_->sizeHint().height());
}

void MultiAAFEntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The tint's opacity scales with the fade and peaks at 15/255. At level 0 nothing is filled.
    if (hover_->value() > 0) painter.fillRect(rect(), PanelColors::white(15 / 255.0 * hover_->value()));
    painter.fillRect(QRectF(0, height() - 1, width(), 1), look::white255(13));
}

void MultiAAFEntryRow::enterEvent(QEnterEvent*) { setHovered(true); }

void MultiAAFEntryRow::leaveEvent(QEvent*) { setHovered(false); }

void MultiAAFEntryRow::setHovered(bool on) {
    hovered_ = on;
    hover_->moveTo(on ? 1 : 0);
}

double MultiAAFEntryRow::hoverLevel() const { return hover_->value(); }

bool MultiAAFEntryRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != handle_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // The press point is kept in the handle's coordinates, the same as the later moves, so the
        // two can be subtracted. Returning true keeps the press from the handle's own processing.
        pressAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        const auto at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The distance is horizontal plus vertical travel: with a threshold of 10, a move of 6
        // across and 4 down starts the drag. Shorter moves are consumed as well, without any
        // effect.
        if ((at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) startDrag();
        return true;
    }
    return false;
}

void MultiAAFEntryRow::startDrag() {
    // Without a dragItem callback the row cannot be dragged, and the gesture ends here without a
    // sign.
    if (!actions_.dragItem) return;
    auto* mime = new QMimeData;
    // The text is fetched when the drag starts rather than when the row is built, so it can
    // reflect the state at that moment.
    mime->setText(QString::fromStdString(actions_.dragItem()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // exec() runs its own event loop until the drop, so other handlers, including the drop's, can
    // run before it returns. Code added after it must not assume that the list or this row is
    // unchanged. The drag owns the mime data.
    drag->exec(Qt::MoveAction);
}

// Defined here because the header only forward-declares AnimatedLevel, and the unique_ptr needs
// the complete type to delete it.
MultiAAFEntryRow::~MultiAAFEntryRow() = default;

} // namespace kadro
