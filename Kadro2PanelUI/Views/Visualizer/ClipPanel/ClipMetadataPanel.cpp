/*
 * Rebuilds the whole column from one Inputs value instead of updating widgets in place. The
 * constructor and setInputs() both go through build(), which creates the sections top to bottom,
 * records the ones that accessors expose, and then swaps the new column in for the old. Pointers
 * obtained from the accessors therefore last only until the next rebuild. The callbacks are fixed
 * at construction and survive each rebuild.
 */
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipMetadataPanel.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSymbolIcon.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/InfoRow.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/PanelActionButton.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"
#include "Kadro2PanelUI/Views/Visualizer/RoundedPlate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kadro {
namespace {

// The width inside the column's margins: 320 less 20 on either side.
constexpr int panelColumnWidth = 280;

QLabel* panelText(const QString& value, TextStyle style, QFont::Weight weight, const QColor& colour) {
    auto* label = new QLabel(value);
    // Clip and track names come from outside, so a name such as "<b>Mix</b>" must show literally
    // and not be read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(PanelFont::of(style, weight));
    label_ink::tint(*label, colour);
    return label;
}

QLabel* panelSectionLabel(const QString& title) {
    auto* label = panelText(title, TextStyle::caption, QFont::DemiBold, label_ink::tertiary());
    // font() gives a read-only reference, so the spacing is set on a copy that has to be put back
    // on the label.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    label->setFont(font);
    label->setContentsMargins(0, 0, 0, 4);
    return label;
}

// Returns the section's box and passes its layout back through `stack`, already holding the title,
// so that the caller can append rows.
QWidget* panelSection(const QString& title, QVBoxLayout*& stack, int spacing) {
    auto* box = new QWidget;
    stack = BoxLayouts::column(box, {}, spacing);
    stack->addWidget(panelSectionLabel(title));
    return box;
}

// A rounded chip of the ARGB colour, `side` points square (radius 2), at twice the resolution.
QPixmap panelChip(std::uint32_t argb, int side) {
    // A side of 9 makes an 18 × 18 pixel image. With the pixel ratio at 2 the painter still works
    // in points, which is why the rectangle below uses `side`. The transparent fill is needed
    // because a new pixmap's pixels are uninitialised and the rounded corners stay unpainted.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::kadroARGB(argb));
    painter.drawRoundedRect(QRectF(0, 0, side, side), 2, 2);
    return pixmap;
}

} // namespace

const QColor& ClipMetadataPanel::amber() {
    static const QColor colour = QColor::fromRgbF(224 / 255.f, 165 / 255.f, 63 / 255.f, 1);
    return colour;
}

QPixmap ClipMetadataPanel::swatch(std::uint32_t argb) {
    // Setting the top byte forces full opacity: 0x40112233 becomes 0xFF112233.
    return panelChip(argb | 0xFF000000u, 9);
}

ClipMetadataPanel::ClipMetadataPanel(Inputs inputs, Actions actions, QWidget* parent)
    : QScrollArea(parent), inputs_(std::move(inputs)), actions_(std::move(actions)) {
    setFixedWidth(320);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // Neither the area nor its viewport fills itself, since paintEvent() draws the background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    CompactScrollers::apply(*this);
    build();
}

void ClipMetadataPanel::setInputs(Inputs inputs) {
    // Equal inputs keep the existing widgets, so pointers to them and the scroll position stay as
    // they are.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    // Read before build() replaces the column, then put back; the scroll bar clamps the value to
    // its range.
    const int scrolled = verticalScrollBar()->value();
    build();
    verticalScrollBar()->setValue(scrolled);
}

void ClipMetadataPanel::build() {
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* stack = BoxLayouts::column(column, {20, 20, 20, 24}, 0);
    // Pins a block to the column width at the left and adds the gap beneath it; a gap of 0 adds no
    // spacer.
    auto add = [&](QWidget* block, int bottom) {
        block->setFixedWidth(panelColumnWidth);
        stack->addWidget(block, 0, Qt::AlignLeft);
        if (bottom) stack->addSpacing(bottom);
    };
    add(header(), 16);
    const auto warning = inputs_.content.warning();
    // The banner needs both an AAF clip and at least one missing field. Otherwise the member is
    // reset to null, so banner() never returns a widget from the column deleted below.
    banner_ = inputs_.isFromAAF && warning ? makeBanner(*warning) : nullptr;
    if (banner_) add(banner_, 18);
    metadata_ = inputs_.isFromAAF ? makeMetadata() : nullptr;
    if (metadata_) add(metadata_, 18);
    add(makeTrack(), 18);
    actionsSection_ = makeActions();
    add(actionsSection_, 0);
    stack->addStretch(1);
    // takeWidget() gives up ownership of the old column, so it must be deleted here along with its
    // children. On the first build it returns null, which delete accepts.
    delete takeWidget();
    setWidget(column);
}

QWidget* ClipMetadataPanel::header() {
    auto* box = new QWidget;
    auto* row = BoxLayouts::row(box, {}, 8);
    auto* dot = new QLabel;
    dot->setFixedSize(10, 10);
    dot->setPixmap(panelChip(inputs_.content.categoryColor, 10)); // alpha honoured
    row->addWidget(dot);
    const QString full = QString::fromStdString(inputs_.content.clipName);
    name_ = panelText(full, TextStyle::title3, QFont::DemiBold, label_ink::primary());
    name_->setToolTip(full);
    // An ignored width hint stops a long name from widening the row; the label takes whatever
    // space is left.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The sum leaves 224 points for the name. The label's text may thus be a shortened one, and
    // the full name stays available in the tooltip.
    name_->setText(name_->fontMetrics().elidedText(full, Qt::ElideRight, panelColumnWidth - 10 - 8 - 4 - 8 - 26));
    row->addWidget(name_, 1);
    row->addSpacing(4);
    auto* close = new QToolButton;
    close->setAutoRaise(true);
    close->setIcon(SettingsSymbolIcon::make("xmark", label_ink::secondary(), 14));
    close->setFixedSize(22, 22);
    close->setToolTip("Close");
    close->setAccessibleName("Close");
    close->setObjectName("close");
    connect(close, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an unset callback is skipped.
        if (actions_.onClose) actions_.onClose();
    });
    row->addWidget(close);
    return box;
}

QWidget* ClipMetadataPanel::makeBanner(const std::string& warning) {
    QColor fill = amber(), line = amber();
    // Both shades keep the amber hue: 28 of 255 is about 11% opacity for the fill, 120 about 47%
    // for the outline.
    fill.setAlpha(28);
    line.setAlpha(120);
    auto* plate = new RoundedPlate({fill, line, 1, 8});
    auto* row = BoxLayouts::row(plate, {12, 10, 12, 10}, 8);
    auto* icon = new SymbolLabel("exclamationmark.triangle.fill", 14, amber());
    icon->setFixedWidth(16);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* message = panelText(QString::fromStdString(warning), TextStyle::subheadline, QFont::Normal, amber());
    message->setWordWrap(true);
    // What remains of 280 after the 12-point padding on both sides, the 16-point icon and the
    // 8-point gap: 232. A fixed width also settles where the text wraps and so how tall the banner
    // is.
    message->setFixedWidth(232);
    row->addWidget(message, 0, Qt::AlignTop);
    row->addStretch(1);
    return plate;
}

QWidget* ClipMetadataPanel::makeMetadata() {
    QVBoxLayout* stack = nullptr;
    QWidget* box = panelSection("METADATA", stack, 0);
    for (const auto& r : inputs_.content.metadataRows) {
        const QString label = QString::fromStdString(r.label);
        // A value wins over the missing flag. Without a value, a flagged row shows the amber
        // warning and any other row a dash.
        if (r.value) stack->addWidget(InfoRow::text(label, QString::fromStdString(*r.value), label_ink::primary()));
        else if (r.isMissing) stack->addWidget(InfoRow::text(label, "\u26A0 missing", amber()));
        else stack->addWidget(InfoRow::text(label, "\u2014", label_ink::tertiary()));
    }
    return box;
}

QWidget* ClipMetadataPanel::makeTrack() {
    QVBoxLayout* stack = nullptr;
    QWidget* box = panelSection("TRACK", stack, 0);
    stack->addWidget(InfoRow::text("TRACK", QString::fromStdString(inputs_.content.trackName), label_ink::primary()));
    auto* category = new QWidget;
    auto* line = BoxLayouts::row(category, {}, 0);
    // The leading stretch pushes the swatch and the name to the right edge.
    line->addStretch(1);
    auto* swatched = new QLabel;
    swatched->setPixmap(swatch(inputs_.content.categoryColor));
    line->addWidget(swatched, 0, Qt::AlignVCenter);
    // The two leading spaces are the gap after the swatch, as the row's own spacing is 0.
    auto* name = panelText("  " + QString::fromStdString(inputs_.content.categoryLabel), TextStyle::callout, QFont::Normal,
                      label_ink::primary());
    line->addWidget(name);
    stack->addWidget(new InfoRow("CATEGORY", category));
    return box;
}

QWidget* ClipMetadataPanel::makeActions() {
    QVBoxLayout* stack = nullptr;
    QWidget* box = panelSection("ACTIONS", stack, 8);
    // The callbacks are passed without being moved, because the next build() needs them again.
    // Only one of pause and preview exists at a time, so a change of isPlaying has to go through a
    // rebuild.
    if (inputs_.isPlaying)
        stack->addWidget(new PanelActionButton("pause.fill", "Pause", std::nullopt, actions_.onPause));
    else
        stack->addWidget(new PanelActionButton("play.fill", "Preview", std::nullopt, actions_.onPreview));
    if (inputs_.isFromAAF) {
        auto* edit = new PanelActionButton("pencil", "Edit metadata\u2026", std::nullopt, actions_.onEdit);
        // Read-only disables editing and moving but leaves the preview button usable.
        edit->setEnabled(!inputs_.isReadOnly);
        stack->addWidget(edit);
    }
    auto* move = new PanelActionButton("arrow.left.arrow.right", "Move to track\u2026", std::nullopt, actions_.onMove);
    move->setEnabled(!inputs_.isReadOnly);
    stack->addWidget(move);
    return box;
}

std::vector<PanelActionButton*> ClipMetadataPanel::actionButtons() const {
    std::vector<PanelActionButton*> buttons;
    // Searches the actions section alone, so the header's close button is not included. The
    // dynamic_cast picks out the buttons by their C++ type, which does not depend on Qt's
    // meta-object data.
    for (QObject* child : actionsSection_->findChildren<QObject*>())
        if (auto* button = dynamic_cast<PanelActionButton*>(child)) buttons.push_back(button);
    return buttons;
}

void ClipMetadataPanel::paintEvent(QPaintEvent*) {
    // A scroll area's paint events are for its viewport, so the painter must open on that and not
    // on `this`. The fill comes first, then a one-point lighter line down the left edge over it.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), PanelColors::grey(38.0 / 255));
    painter.fillRect(QRect(0, 0, 1, viewport()->height()), PanelColors::white(13.0 / 255));
}

} // namespace kadro
