/*
 * Builds the report's content as a list of views that can measure themselves for a given width and
 * draw themselves at a point. Small views for text, stacks, pills and tables are nested into cards
 * and rows, and the last function puts them in reading order: header, cards, issues, summary, file
 * information. Height and drawing are computed separately from the same widths, so a change to a
 * gap or inset in one must be made in the other. The views copy the texts they need and do not
 * refer back to the report.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportBlocks.h"

#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPalette.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportText.h"

#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <utility>

namespace kadro {
namespace {

using morvane::CheckEntry;
using morvane::CheckStatus;
using BlockLines = AAFReportText::Lines;
using BlockViewPtr = std::shared_ptr<const AAFReportView>;
const QString blockDash = QString::fromUtf8("\u2014");

QString blockText(const std::string& blockTextView) { return QString::fromStdString(blockTextView); }

// A rounded rectangle filled and outlined on its inside.
void drawReportPanel(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                     const QColor& border, double borderWidth) {
    // The fill covers the whole rectangle, corners included, and lies under the outline drawn
    // afterwards.
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    painter.save();
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the line moves inwards by half its width to stay inside the
    // rectangle. A width of 1 with radius 5 draws at an inset of 0.5 with radius 4.5, which keeps
    // both curves parallel.
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.restore();
}

struct BlockStatusLook {
    QString word;
    QColor colour;
    QColor tint;
};

// Gives every status its word and colours, so a pill and the bar of an issue row agree. Warnings
// read "REVIEW" on the page.
BlockStatusLook blockStatusLook(CheckStatus status) {
    switch (status) {
    case CheckStatus::pass: return {"PASS", AAFReportPalette::pass(), AAFReportPalette::passTint()};
    case CheckStatus::warn: return {"REVIEW", AAFReportPalette::accent(), AAFReportPalette::accentTint()};
    case CheckStatus::info: return {"INFO", AAFReportPalette::info(), AAFReportPalette::infoTint()};
    case CheckStatus::fail: return {"FAIL", AAFReportPalette::fail(), AAFReportPalette::failTint()};
    }
    // Reached only by a value outside the enumeration, which is then shown as information.
    return {"INFO", AAFReportPalette::info(), AAFReportPalette::infoTint()};
}

// A blockTextView as a view.
class BlockTextView final : public AAFReportView {
public:
    explicit BlockTextView(AAFReportText blockTextView) : text_(std::move(blockTextView)) {}
    double height(double width) const override { return text_.height(width); }
    void draw(QPainter& p, QPointF at, double width) const override { text_.draw(p, at, width); }

private:
    AAFReportText text_;
};

// Views one over the other, `spacing` apart, each at the full width.
class BlockStack final : public AAFReportView {
public:
    // The views must not be null; they are used without a check.
    BlockStack(std::vector<BlockViewPtr> views, double spacing) : views_(std::move(views)), spacing_(spacing) {}
    double height(double width) const override {
        double h = 0;
        // Spacing is counted between views and not after the last: heights of 15 and 11 with a
        // spacing of 2 make 28. An empty stack has height 0.
        for (std::size_t i = 0; i < views_.size(); ++i) h += (i ? spacing_ : 0) + views_[i]->height(width);
        return h;
    }
    void draw(QPainter& p, QPointF at, double width) const override {
        double y = at.y();
        for (const auto& view : views_) {
            view->draw(p, {at.x(), y}, width);
            // Spacing is also added after the last view, but by then the position is no longer
            // used, so drawing agrees with the measured height.
            y += view->height(width) + spacing_;
        }
    }

private:
    std::vector<BlockViewPtr> views_;
    double spacing_;
};

// A status badge at its natural size.
class BlockPill final : public AAFReportView {
public:
    explicit BlockPill(CheckStatus status)
        : look_(blockStatusLook(status)), text_(look_.word, 7, true, look_.colour, 0.6, BlockLines::one) {}
    // Six units of padding on either side of the word, matching the text offset in draw.
    double naturalWidth() const { return text_.naturalWidth() + 12; }
    // The width is ignored because the word is a single line, so callers pass 0. The 3 extra units
    // are split evenly above and below.
    double height(double) const override { return text_.height(0) + 3; }
    void draw(QPainter& p, QPointF at, double) const override {
        QPainterPath path;
        path.addRoundedRect(QRectF(at, QSizeF(naturalWidth(), height(0))), 8, 8);
        p.fillPath(path, look_.tint);
        text_.draw(p, {at.x() + 6, at.y() + 1.5}, text_.naturalWidth() + 1);
    }

private:
    // Must stay declared before the text: members are initialised in this order, and the text
    // takes its word and colour from the look.
    BlockStatusLook look_;
    AAFReportText text_;
};

// The framed container of every blockCard and issue row: a coloured bar, then the content inside insets.
class BlockBarCard final : public AAFReportView {
public:
    struct Insets {
        // Filled by position, so the order of these four matters to every brace list that creates
        // a card.
        double top, leading, bottom, trailing;
    };
    BlockBarCard(QColor bar, QColor fill, QColor border, Insets insets, BlockViewPtr content)
        : bar_(bar), fill_(fill), border_(border), insets_(insets), content_(std::move(content)) {}
    // The 3 is the width of the bar. A card 500 wide with leading 13 and trailing 14 leaves 470
    // for its content, and a card too narrow for its insets leaves 0, never a negative width.
    double contentWidth(double width) const { return std::max(0.0, width - 3 - insets_.leading - insets_.trailing); }
    double height(double width) const override {
        return content_->height(contentWidth(width)) + insets_.top + insets_.bottom;
    }
    void draw(QPainter& p, QPointF at, double width) const override {
        const QRectF rect(at, QSizeF(width, height(width)));
        QPainterPath clip;
        clip.addRoundedRect(rect, 5, 5);
        p.save();
        // The clip rounds the fill and the square-cornered bar alike. It is lifted again before
        // the content and the outline are drawn, so neither is cut by it.
        p.setClipPath(clip);
        p.fillRect(rect, fill_);
        p.fillRect(QRectF(at, QSizeF(3, rect.height())), bar_);
        p.restore();
        content_->draw(p, {at.x() + 3 + insets_.leading, at.y() + insets_.top}, contentWidth(width));
        p.save();
        // The outline comes last, over the edges of fill and bar. Half its width of 0.6 is the
        // inset of 0.3, which also takes the radius from 5 to 4.7. No brush is set here, so the
        // painter must arrive without one, or the shape would be filled over the content.
        p.setPen(QPen(border_, 0.6));
        p.drawRoundedRect(rect.adjusted(0.3, 0.3, -0.3, -0.3), 4.7, 4.7);
        p.restore();
    }

private:
    QColor bar_, fill_, border_;
    Insets insets_;
    BlockViewPtr content_;
};

BlockViewPtr blockTextView(AAFReportText t) { return std::make_shared<BlockTextView>(std::move(t)); }

BlockViewPtr blockCard(const AAFCheckReport::Card& c) {
    // The pass colours are the starting point and the other tones replace both. The bar colour
    // also serves as the card's border.
    QColor bar = AAFReportPalette::pass(), fill = AAFReportPalette::passTint();
    switch (c.tone) {
    case AAFCheckReport::Tone::pass: break;
    case AAFCheckReport::Tone::review: bar = AAFReportPalette::accent(), fill = AAFReportPalette::accentTint(); break;
    case AAFCheckReport::Tone::fail: bar = AAFReportPalette::fail(), fill = AAFReportPalette::failTint(); break;
    case AAFCheckReport::Tone::info: bar = AAFReportPalette::info(), fill = AAFReportPalette::infoTint(); break;
    }
    auto content = std::make_shared<BlockStack>(
        std::vector<BlockViewPtr>{blockTextView({blockText(c.headline), 13, true, AAFReportPalette::ink(), -0.2}),
                             blockTextView({blockText(c.detail), 9.5, false, AAFReportPalette::muted()})},
        2);
    return std::make_shared<BlockBarCard>(bar, fill, bar, BlockBarCard::Insets{10, 13, 10, 14}, std::move(content));
}

// An issue's label line (label, and its value unless empty or a dash), its explanation, and its pill.
class BlockIssueContent final : public AAFReportView {
public:
    explicit BlockIssueContent(const CheckEntry& entry)
        : label_(blockText(entry.label), 10.5, true, AAFReportPalette::ink(), 0, BlockLines::wrapping), pill_(entry.status) {
        // A dash stands for "no value" and would only take room from the label. The comparison is
        // made on the converted text, since the dash is kept as a QString.
        if (!entry.value.empty() && blockText(entry.value) != blockDash)
            value_.emplace(blockText(entry.value), 9, false, AAFReportPalette::muted(), 0, BlockLines::one);
        // The text may come from the entry, from the stock table or from its action; without any
        // of them the row is just its label line.
        if (auto e = AAFCheckVerdict::explanation(entry))
            explanation_.emplace(blockText(*e), 8.5, false, AAFReportPalette::muted(), 0, BlockLines::wrapping, 4);
    }
    double height(double width) const override {
        const double w = textWidth(width);
        double h = lineHeight(w);
        if (explanation_) h += 2 + explanation_->height(w);
        // The pill sets a minimum, so a short label cannot make the row lower than its pill.
        return std::max(h, pill_.height(0));
    }
    void draw(QPainter& p, QPointF at, double width) const override {
        const double w = textWidth(width);
        const double valueWidth = value_ ? value_->naturalWidth() : 0;
        // The value keeps its natural width and the label gets the rest, less a gap of 8, wrapping
        // when that is too narrow. lineHeight uses the same split; if the two differed, the label
        // could wrap into more lines than were measured and run into the explanation.
        const double labelWidth = std::max(0.0, w - (value_ ? valueWidth + 8 : 0));
        // Label and value have different sizes, so they are lined up on a shared baseline and not
        // at their tops. With ascents of 10 and 8, the label starts at the top and the value 2
        // lower.
        const double baseline = std::max(label_.ascent(), value_ ? value_->ascent() : 0.0);
        label_.draw(p, {at.x(), at.y() + baseline - label_.ascent()}, labelWidth);
        if (value_) value_->draw(p, {at.x() + labelWidth + 8, at.y() + baseline - value_->ascent()}, valueWidth + 1);
        if (explanation_) explanation_->draw(p, {at.x(), at.y() + lineHeight(w) + 2}, w);
        // The pill sits at the right edge, level with the top of the label line, in the room that
        // textWidth set aside.
        pill_.draw(p, {at.x() + w + 8, at.y()}, pill_.naturalWidth());
    }

private:
    double textWidth(double width) const { return std::max(0.0, width - 8 - pill_.naturalWidth()); }
    double lineHeight(double w) const {
        const double valueWidth = value_ ? value_->naturalWidth() + 8 : 0;
        const double labelHeight = label_.height(std::max(0.0, w - valueWidth));
        if (!value_) return labelHeight;
        // Everything below the first baseline, which for a wrapped label includes its further
        // lines. A label 26 high with ascent 10 beside a value 11 high with ascent 8 gives max(16,
        // 3) = 16, and a line height of 10 + 16 = 26.
        const double descent = std::max(labelHeight - label_.ascent(), value_->height(0) - value_->ascent());
        return std::max(label_.ascent(), value_->ascent()) + descent;
    }

    AAFReportText label_;
    std::optional<AAFReportText> value_;
    std::optional<AAFReportText> explanation_;
    BlockPill pill_;
};

// The bar shows the status, while fill and border stay neutral, unlike the cards at the top.
BlockViewPtr blockIssueRow(const CheckEntry& entry) {
    return std::make_shared<BlockBarCard>(blockStatusLook(entry.status).colour, AAFReportPalette::cardBg(),
                                     AAFReportPalette::hairline(), BlockBarCard::Insets{7, 9, 7, 10},
                                     std::make_shared<BlockIssueContent>(entry));
}

// A summary cell: label over value, and the pill; it fills the size it is given.
class BlockSummaryCell {
public:
    explicit BlockSummaryCell(const CheckEntry& entry)
        : label_(blockText(entry.label), 8, false, AAFReportPalette::muted()),
          value_(entry.value.empty() ? blockDash : blockText(entry.value), 9.5, true, AAFReportPalette::ink(), 0, BlockLines::one),
          pill_(entry.status) {}
    double height(double width) const {
        const double w = textWidth(width);
        // The taller of text and pill, plus 12 units that leave at least 6 above and below. The 1
        // is the gap between label and value, and draw uses the same.
        return std::max(label_.height(w) + 1 + value_.height(w), pill_.height(0)) + 12;
    }
    void draw(QPainter& p, const QRectF& rect) const {
        drawReportPanel(p, rect, 4, AAFReportPalette::cardBg(), AAFReportPalette::hairline(), 1);
        const double w = textWidth(rect.width());
        const double stack = label_.height(w) + 1 + value_.height(w);
        // Text and pill are centred separately, because a cell may be given more height than it
        // asked for when its neighbour is taller. In a cell 40 high, a text stack of 24 starts 8
        // down.
        const double top = rect.y() + (rect.height() - stack) / 2;
        label_.draw(p, {rect.x() + 9, top}, w);
        value_.draw(p, {rect.x() + 9, top + label_.height(w) + 1}, w);
        pill_.draw(p, {rect.right() - 9 - pill_.naturalWidth(), rect.y() + (rect.height() - pill_.height(0)) / 2}, 0);
    }

private:
    // Takes off 9 units at each side, a gap of 5 and the pill. With a pill 40 wide, a cell of 247
    // leaves 184 for the text.
    double textWidth(double width) const { return std::max(0.0, width - 18 - 5 - pill_.naturalWidth()); }

    AAFReportText label_, value_;
    BlockPill pill_;
};

class BlockSummaryRow final : public AAFReportView {
public:
    explicit BlockSummaryRow(const std::vector<CheckEntry>& entries) {
        for (const auto& e : entries) cells_.emplace_back(e);
    }
    double height(double width) const override {
        double h = 0;
        // The tallest cell sets the height, and draw gives this height to all cells so that their
        // frames line up.
        for (const auto& c : cells_) h = std::max(h, c.height(cellWidth(width)));
        return h;
    }
    void draw(QPainter& p, QPointF at, double width) const override {
        const double h = height(width), w = cellWidth(width);
        for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i].draw(p, QRectF(at.x() + double(i) * (w + 6), at.y(), w, h));
    }

private:
    // The width is always that of half a row, so a single last entry fills the left half and
    // leaves the right one blank. A row 500 wide has cells of 247, the second starting at 253.
    // Rows must hold no more than two entries, as summaryRows() makes them; a third would start
    // beyond the right edge.
    static double cellWidth(double width) { return std::max(0.0, (width - 6) / 2); }
    std::vector<BlockSummaryCell> cells_;
};

// The two-column file-information table; nothing at all without a left column.
class BlockInfoTable final : public AAFReportView {
public:
    BlockInfoTable(std::vector<CheckEntry> left, std::vector<CheckEntry> right) : left_(std::move(left)), right_(std::move(right)) {}
    double height(double width) const override {
        if (left_.empty()) return 0;
        // The longer column sets the height of the panel, and the shorter one ends in blank space.
        return std::max(columnHeight(left_, columnWidth(width)), columnHeight(right_, columnWidth(width)));
    }
    void draw(QPainter& p, QPointF at, double width) const override {
        if (left_.empty()) return;
        const QRectF rect(at, QSizeF(width, height(width)));
        // The panel must come first because its fill would cover the texts and the dividing line.
        drawReportPanel(p, rect, 5, AAFReportPalette::cardBg(), AAFReportPalette::hairline(), 1);
        const double w = columnWidth(width);
        drawColumn(p, left_, {at.x(), at.y()}, w);
        p.fillRect(QRectF(at.x() + w, at.y(), 1, rect.height()), AAFReportPalette::hairline());
        drawColumn(p, right_, {at.x() + w + 1, at.y()}, w);
    }

private:
    // One unit is kept for the line between the columns: a table 501 wide has two columns of 250,
    // the right one starting at 251.
    static double columnWidth(double width) { return std::max(0.0, (width - 1) / 2); }
    static double half(double w) { return std::max(0.0, (w - 20 - 6) / 2); }
    static AAFReportText labelOf(const CheckEntry& e) { return {blockText(e.label), 8.5, false, AAFReportPalette::muted()}; }
    static AAFReportText valueOf(const CheckEntry& e) {
        return {e.value.empty() ? blockDash : blockText(e.value), 8.5, true, AAFReportPalette::ink(), 0, BlockLines::wrapping};
    }
    // The label's and the value's widths in a column `w` wide: the value takes what the label leaves
    // (at least half the room when both are long); the label wraps in the rest, and so does a value
    // longer than its room.
    static std::pair<double, double> widths(const CheckEntry& e, double w) {
        const double room = std::max(0.0, w - 20 - 6);
        // In a column 226 wide the room is 200, after 10 units at each side and a gap of 6. A
        // label of 60 with a value of 180 gives the value 140; if both are 150 long, each gets
        // 100; a value of 30 takes just 30 and leaves the label 170.
        const double value = std::min(valueOf(e).naturalWidth(), std::max(half(w), room - labelOf(e).naturalWidth()));
        return {std::max(0.0, room - value), value};
    }
    static double entryHeight(const CheckEntry& e, double w) {
        const auto [labelWidth, valueWidth] = widths(e, w);
        // The taller of the two texts, plus 5 units above and 5 below it.
        return std::max(labelOf(e).height(labelWidth), valueOf(e).height(valueWidth)) + 10;
    }
    static double columnHeight(const std::vector<CheckEntry>& column, double w) {
        double h = 0;
        // One unit for the line between entries, none after the last: three entries 20 high make
        // 62. drawColumn has to advance by the same steps.
        for (std::size_t i = 0; i < column.size(); ++i) h += entryHeight(column[i], w) + (i + 1 < column.size() ? 1 : 0);
        return h;
    }
    static void drawColumn(QPainter& p, const std::vector<CheckEntry>& column, QPointF at, double w) {
        double y = at.y();
        for (std::size_t i = 0; i < column.size(); ++i) {
            // Heights are taken entry by entry in each column, so the lines on the left and right
            // need not meet.
            const double h = entryHeight(column[i], w);
            const auto label = labelOf(column[i]), value = valueOf(column[i]);
            const auto [labelWidth, valueWidth] = widths(column[i], w);
            label.draw(p, {at.x() + 10, y + (h - label.height(labelWidth)) / 2}, labelWidth);
            // The value's box ends 10 units from the column's edge and is drawn a little wider
            // than it was measured, which gives slack for rounding when the box is exactly as wide
            // as the text.
            value.draw(p, {at.x() + w - 10 - valueWidth, y + (h - value.height(valueWidth)) / 2}, valueWidth + 0.5);
            y += h;
            if (i + 1 < column.size()) {
                p.fillRect(QRectF(at.x(), y, w, 1), AAFReportPalette::hairline());
                y += 1;
            }
        }
    }

    std::vector<CheckEntry> left_, right_;
};

// Joins the title and the content into one view, so the section's first row cannot be placed apart
// from its title.
BlockViewPtr blockTitled(const char* title, BlockViewPtr content) {
    return std::make_shared<BlockStack>(
        std::vector<BlockViewPtr>{blockTextView({QString(title).toUpper(), 8.5, true, AAFReportPalette::ink(), 1.6, BlockLines::one}),
                             std::move(content)},
        6);
}

} // namespace

std::vector<AAFReportBlocks::Block> AAFReportBlocks::blocks(const AAFCheckReport& of) {
    std::vector<Block> out;
    out.push_back({22, std::make_shared<BlockStack>(
                           std::vector<BlockViewPtr>{
                               blockTextView({blockText(of.fileName), 20, true, AAFReportPalette::ink(), -0.4, BlockLines::one}),
                               blockTextView({blockText(of.analysedLine), 10, false, AAFReportPalette::muted()})},
                           3)});
    std::vector<BlockViewPtr> cards;
    for (const auto& c : of.cards) cards.push_back(blockCard(c));
    // All cards share one block, so they are placed as a unit.
    out.push_back({14, std::make_shared<BlockStack>(std::move(cards), 6)});
    // Without issues this section is left out, title included. With three issues there are three
    // blocks, and only the first carries the title.
    for (std::size_t i = 0; i < of.issues.size(); ++i)
        out.push_back(i == 0 ? Block{16, blockTitled("Warnings & failures", blockIssueRow(of.issues[i]))}
                             : Block{5, blockIssueRow(of.issues[i])});
    const auto rows = of.summaryRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto row = std::make_shared<BlockSummaryRow>(rows[i]);
        out.push_back(i == 0 ? Block{16, blockTitled("Summary", row)} : Block{5, row});
    }
    // Unlike the issues, the summary keeps its title when it is empty and says so in words.
    if (rows.empty()) out.push_back({16, blockTitled("Summary", blockTextView({"No entries.", 10, false, AAFReportPalette::muted()}))});
    auto columns = of.fileInfoColumns();
    // The table is one block however long it is. With no entries it measures 0 and draws nothing,
    // so just the title shows.
    out.push_back({16, blockTitled("File information", std::make_shared<BlockInfoTable>(columns.left, columns.right))});
    return out;
}

} // namespace kadro
