/*
 * Builds the table once, in the constructor: a header, a divider and a scroll area with one line
 * widget per item. Header and rows come from the same helper, so their columns share widths,
 * padding and spacing. The plate behind them is painted by the view itself, which is why the
 * scrolling parts leave their backgrounds unfilled.
 */
#include "Kadro2PanelUI/Components/Issues/IssueListView.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {
namespace {

QWidget* line(const IssueList::Row& row, const QFont& font, const QColor& colour) {
    auto* widget = new QWidget;
    widget->setFixedHeight(IssueList::rowHeight);
    auto* layout = BoxLayouts::row(widget, {IssueList::rowPadding, 0, IssueList::rowPadding, 0}, IssueList::columnSpacing);
    // A width of 0 marks the column that stretches. At the full width of 720 the clip column gets
    // 720 - 2 × 12 padding - 2 × 12 spacing - 160 - 110 = 402.
    auto cell = [&](const QString& text, int width) {
        auto* label = new ElidedLabel(text);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        if (width) {
            label->setFixedWidth(width);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        layout->addWidget(label, width ? 0 : 1);
    };
    cell(row.track, IssueList::trackWidth);
    cell(row.clip, 0);
    cell(row.timecode, IssueList::timecodeWidth);
    // The line carries its three texts as a single name for assistive technology.
    widget->setAccessibleName(row.track + ", " + row.clip + ", " + row.timecode);
    return widget;
}

} // namespace

IssueListView::IssueListView(IssueList list, QWidget* parent)
    : QWidget(parent), list_(std::move(list)), scroll_(new QScrollArea), rows_(new QWidget) {
    setMaximumWidth(IssueList::maximumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = BoxLayouts::column(this, {}, 0);

    auto* header = line(IssueList::header(), PanelFont::of(TextStyle::caption, QFont::DemiBold),
                        PanelColors::secondaryLabel(*this));
    header->setAccessibleDescription(QStringLiteral("header"));
    layout->addWidget(header);
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, PanelColors::white(0.1));
    divider->setPalette(dividerPalette);
    divider->setVisible(!list_.rows().empty()); // with no rows it would lie over the plate's bottom edge
    layout->addWidget(divider);

    auto* rowsLayout = BoxLayouts::column(rows_, {}, 0);
    for (const auto& row : list_.rows())
        rowsLayout->addWidget(line(row, PanelFont::of(TextStyle::caption), PanelColors::label(*this)));
    new CompactScrollers(rows_);
    scroll_->setWidget(rows_);
    // Must follow setWidget(), which turns the background filling on.
    rows_->setAutoFillBackground(false); // the list's plate shows through
    // The rows take the viewport's width, so the stretching clip column follows the size of the
    // view.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->viewport()->setAutoFillBackground(false);
    // Exactly as tall as the rows shown, so a short list leaves no empty space below it.
    scroll_->setFixedHeight(list_.scrollHeight());
    layout->addWidget(scroll_);
}

// The row must exist, since itemAt() gives null past the end. Direct children come in the order
// they were added: track, clip, timecode.
std::vector<ElidedLabel*> IssueListView::cells(int row) const {
    auto* line = rows_->layout()->itemAt(row)->widget();
    const auto labels = line->findChildren<ElidedLabel*>(Qt::FindDirectChildrenOnly);
    return {labels.begin(), labels.end()};
}

void IssueListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(PanelColors::black(0.22));
    painter.setPen(QPen(PanelColors::white(20.0 / 255), 1));
    // The 1-wide outline is centred on its path, so half a unit of inset keeps it whole inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace kadro
