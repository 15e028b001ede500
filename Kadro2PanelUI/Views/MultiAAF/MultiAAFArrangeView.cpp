/*
 * Draws the arrangement page and keeps its widgets in step with the screen object and its model.
 * User input goes to the screen or the model, never straight to the widgets' shown state; the
 * answer comes back through a refresh, which rebuilds the rows when the arrangement differs from
 * the one last shown and then updates banners, Next, overlays and the gap line. The rows and the
 * copy of the arrangement they were built from change together, so a row's index during a drag
 * matches that copy. The scrim and the notice float over the layout and are placed by hand.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeView.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"
#include "Kadro2PanelUI/Components/Layout/LayoutMove.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBar.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEmptyArrangement.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRow.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFFrameRateBanner.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFImportModeSelector.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFListHeader.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFOverlayFade.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFReadingScrim.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFSampleRateBanner.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFUnreadableNotice.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace kadro {
namespace {

namespace look = multi_aaf_look;

// Rows arriving and leaving grow from, and shrink to, this scale as they fade.
constexpr double arrangeRowStartScale = 0.97;

// A cancelled dialog yields an empty list, which the screen's `addFiles` drops without starting a
// task.
MultiAAFArrangeModel::Paths chooseWithDialog(QWidget& parent) {
    MultiAAFArrangeModel::Paths out;
    for (const auto& file : QFileDialog::getOpenFileNames(&parent, "Add AAF", {}, "AAF files (*.aaf *.AAF)"))
        out.emplace_back(file.toStdString());
    return out;
}

} // namespace

// The entry list on its rounded plate; the drop target of row drags, drawing the targeted gap's line.
class MultiAAFArrangeView::ListPlate final : public QWidget {
public:
    ListPlate(MultiAAFArrangeView& view) : QWidget(&view), view_(view) {
        setAcceptDrops(true);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        // The header must stay item 0 of this layout: `rebuildRows` clears everything from item 1
        // on.
        layout_->addWidget(new MultiAAFListHeader(this));
        // Kept out of the layout, so it takes no space between rows, survives their rebuilding and
        // is positioned by `placeGapLine`.
        gapLine_ = new QWidget(this);
        gapLine_->setAutoFillBackground(true);
        QPalette p = gapLine_->palette();
        p.setColor(QPalette::Window, PanelColors::accent());
        gapLine_->setPalette(p);
        gapLine_->hide();
    }

    QVBoxLayout& layout() { return *layout_; }
    QWidget& gapLine() { return *gapLine_; }

    // Shows the gap line where the screen says a drop would land.
    void placeGapLine() {
        const auto& rows = view_.rows_;
        std::optional<QRect> at;
        // Three rows have four gaps, 0 to 3. Gaps 0 to 2 lie on the top edge of the row with that
        // index; gap 3 has no row of its own and uses the bottom of the last one. There, a row
        // with top 100 and height 60 has bottom 159, so the line covers 158 and 159, still inside
        // the row. An empty list has no gap to show.
        for (std::size_t g = 0; g <= rows.size() && !rows.empty(); ++g) {
            if (!view_.screen_.showsGapLine(std::int64_t(g))) continue;
            const auto& row = g < rows.size() ? rows[g]->geometry() : rows.back()->geometry();
            at = QRect(row.left(), g < rows.size() ? row.top() : row.bottom() - 1, row.width(), 2);
        }
        gapLine_->setVisible(at.has_value());
        if (at) {
            gapLine_->setGeometry(*at);
            // Rows made after the line are stacked above it, so it has to be raised to be seen.
            gapLine_->raise();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        look::paintPlate(painter, rect(), look::white255(8), look::white255(20), 14);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Text dragged in from elsewhere is ignored while no row drag is under way, since the
        // payload itself is not read: the screen's dragged id says what moves.
        if (view_.screen_.acceptsDrop() && event->mimeData()->hasText()) event->acceptProposedAction();
        else event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        const auto target = rowAt(event->position().y());
        // The old row's exit must come before the new row's update. Going from row 1 to the upper
        // half of row 2 sets gap 2, which also borders row 1; an exit sent afterwards would clear
        // it again.
        if (target && lastRow_ && *lastRow_ != target->first) view_.screen_.dropExited(*lastRow_);
        lastRow_ = target ? std::optional(target->first) : std::nullopt;
        if (target) view_.screen_.dropUpdated(target->first, target->second);
        event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        if (lastRow_) view_.screen_.dropExited(*lastRow_);
        lastRow_.reset();
    }
    void dropEvent(QDropEvent* event) override {
        const auto target = rowAt(event->position().y());
        lastRow_.reset();
        // The rows' own entries are passed, because the target index counts the rows on show.
        const bool done = target && view_.screen_.performDrop(target->first, target->second, view_.shownEntries());
        if (done) event->acceptProposedAction();
        else event->ignore();
    }

private:
    // The row under `y` and `y` in that row's own space.
    std::optional<std::pair<std::int64_t, double>> rowAt(double y) const {
        const auto& rows = view_.rows_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto g = rows[i]->geometry();
            // `bottom()` is top + height - 1, hence the + 1: a row at 100 with height 60 covers y
            // from 100 to 160. An edge shared by two rows goes to the upper one, which names the
            // same gap: row 1 at y = 60 and row 2 at y = 0 both mean gap 2.
            if (y >= g.top() && y <= g.bottom() + 1) return std::pair{std::int64_t(i), y - g.top()};
        }
        return std::nullopt;
    }

    MultiAAFArrangeView& view_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* gapLine_ = nullptr;
    std::optional<std::int64_t> lastRow_;
};

// The view holds the screen by reference, so the screen must outlive it.
MultiAAFArrangeView::MultiAAFArrangeView(MultiAAFArrangeScreen& screen, ChooseFiles chooseFiles, QWidget* parent)
    : QWidget(parent), screen_(screen), chooseFiles_(chooseFiles ? std::move(chooseFiles) : chooseWithDialog),
      refresh_(screen, this, [this] { refresh(); }) {
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(30, 30, 30, 24);
    column_->setSpacing(0);
    column_->addSpacing(30);
    column_->addWidget(makeHeader());
    column_->addSpacing(28);
    modes_ = new MultiAAFImportModeSelector([this] { return screen_.model().arrangement().importMode; },
                                            [this](MultiAAFImportMode m) { screen_.chooseImportMode(m); }, content);
    column_->addWidget(modes_);
    frameRates_ = new MultiAAFFrameRateBanner([this](double rate) { screen_.chooseFrameRate(rate); }, content);
    column_->addSpacing(20);
    column_->addWidget(frameRates_);
    sampleGap_ = new QWidget(content);
    column_->addWidget(sampleGap_);
    sampleRates_ = new MultiAAFSampleRateBanner(content);
    column_->addWidget(sampleRates_);
    column_->addSpacing(24);
    list_ = new ListPlate(*this);
    list_->setParent(content);
    column_->addWidget(list_);
    column_->addSpacing(16);
    auto* add = new ChromeButton("Add AAF", content);
    add->setLeadingSymbol("plus", look::font(TextStyle::subheadline, QFont::DemiBold));
    QObject::connect(add, &QAbstractButton::clicked, this, [this] { screen_.addFiles(chooseFiles_(*this)); });
    add_ = add;
    column_->addWidget(add, 0, Qt::AlignLeft);
    column_->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // a narrow list clips its fixed columns
    CompactScrollers::apply(*scroll);
    ClearScrollArea::apply(*scroll);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(scroll, 1);
    root->addWidget(makeBottomBar());

    // Direct children of the view, outside the root layout, so they can cover the scroll area and
    // the bottom bar. `placeOverlays` does nothing until the fades below exist.
    scrim_ = new MultiAAFReadingScrim(this);
    notice_ = new MultiAAFUnreadableNotice(this);
    scrimFade_ = std::make_unique<MultiAAFOverlayFade>(*scrim_);
    noticeFade_ = std::make_unique<MultiAAFOverlayFade>(*notice_, 96);
    // Fills the page at once. The view is not yet visible, so the first rows appear without
    // motion.
    refresh();
}

// Defined here because the header merely declares `MultiAAFOverlayFade`, and destroying the
// `unique_ptr` members needs the full type.
MultiAAFArrangeView::~MultiAAFArrangeView() = default;

QWidget& MultiAAFArrangeView::list() { return *list_; }

QWidget* MultiAAFArrangeView::makeHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = new QLabel(header);
    QFont f = look::font(TextStyle::title2, QFont::DemiBold, -0.56);
    f.setPointSizeF(26);
    title->setFont(f);
    title->setWordWrap(true);
    title->setText(QString("<span style='color:%1'>Arrange your AAFs, </span>"
                           "<span style='color:%2;font-weight:500'>line them up.</span>")
                       .arg(look::label().name(QColor::HexArgb), look::secondary().name(QColor::HexArgb)));
    auto* subtitle = new QLabel(
        "Drag to reorder. Set a start timecode for each file, or let the link icon auto-concat them.", header);
    subtitle->setWordWrap(true);
    subtitle->setFont(look::font(TextStyle::body));
    look::colour(*subtitle, look::secondary());
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return header;
}

QWidget* MultiAAFArrangeView::makeBottomBar() {
    auto* bar = new StepBar(StepBlocks{1, 3}, QMargins(30, 0, 30, 0), look::white255(13), this);
    bar->setFixedHeight(64);
    auto* row = bar->buttons();
    row->addStretch(1);
    row->addWidget(new PanelHomeButton(bar));
    auto* back = new ChromeButton("Back", bar);
    back->setLeadingSymbol("chevron.left", look::font(TextStyle::caption, QFont::DemiBold));
    QObject::connect(back, &QAbstractButton::clicked, this, [this] { screen_.previous(); });
    row->addWidget(back);
    next_ = new NextButton("Next", false, [this] { screen_.next(); }, bar);
    row->addWidget(next_);
    return bar;
}

std::vector<MultiAAFArrangeEntry> MultiAAFArrangeView::shownEntries() const {
    return shownArrangement_ ? shownArrangement_->entries : std::vector<MultiAAFArrangeEntry>{};
}

// A change of the entries' order (an add, a delete, a reorder) moves the rows on the structural motion:
// rows kept slide from where they were, new ones fade in, removed ones fade out where they were, both
// scaled from their top edge. Under Reduce Motion rows only fade: nothing slides or scales.
void MultiAAFArrangeView::rebuildRows() {
    const auto& arrangement = screen_.model().arrangement();
    // Refreshes also come for drag moves and reading progress; with an equal arrangement the row
    // widgets stay, and with them the positions the drag relies on.
    if (shownArrangement_ == arrangement) return;
    const auto ids = [](const std::vector<MultiAAFArrangeEntry>& entries) {
        std::vector<Uuid> out;
        for (const auto& entry : entries)
            out.push_back(entry.id);
        return out;
    };
    const std::vector<Uuid> kept = ids(arrangement.entries);
    // Compared while `shownArrangement_` still holds the old entries. From A, B, C to A, C the ids
    // differ and rows move; a new start timecode or import mode leaves the ids equal, so the rows
    // are replaced in place without motion.
    const bool moves = isVisible() && ids(shownEntries()) != kept;
    const bool reduced = norvi::editor::ReduceMotion::isOn();
    const double startScale = reduced ? 1.0 : arrangeRowStartScale;
    std::map<Uuid, QRect> before;
    // Old positions are measured in the view's coordinates, and must be taken now, before the loop
    // below deletes the rows.
    for (MultiAAFEntryRow* row : rows_)
        before[row->row().entry.id] = QRect(row->mapTo(this, QPoint(0, 0)), row->size());
    shownArrangement_ = arrangement;
    auto& layout = list_->layout();
    // Removes old rows or the empty-list placeholder, for which the cast gives null. A layout item
    // does not own its widget, so both are deleted. Deletion is immediate, so this must not run
    // from inside a row's own callback; the queued refresh leaves that callback time to return.
    while (layout.count() > 1) {
        auto* item = layout.takeAt(1);
        auto* row = dynamic_cast<MultiAAFEntryRow*>(item->widget());
        if (moves && row && std::ranges::find(kept, row->row().entry.id) == kept.end()) leaveInPlace(*row, startScale);
        delete item->widget();
        delete item;
    }
    rows_.clear();
    // Runs on either way out of the function, the empty-list return included, once `rows_` holds
    // the new rows. It is declared after the locals it captures by reference, so they are still
    // alive then. A row whose id had a place before slides from it; any other fades in.
    const auto slide = qScopeGuard([&] {
        if (!moves) return;
        std::vector<LayoutMove::Place> places;
        for (MultiAAFEntryRow* row : rows_) {
            if (const auto was = before.find(row->row().entry.id); was != before.end())
                places.push_back({row, was->second});
            else
                OwnedFade::fadeIn(*row, AppMotion::structural(), startScale);
        }
        if (!reduced) LayoutMove(*this, std::move(places)).run(AppMotion::structural());
    });
    if (arrangement.entries.empty()) {
        layout.addWidget(new MultiAAFEmptyArrangement(list_));
        return;
    }
    const auto overlaps = arrangement.overlapsByEntryID();
    for (std::size_t p = 0; p < arrangement.entries.size(); ++p) {
        const auto& entry = arrangement.entries[p];
        const auto overlap = overlaps.find(entry.id);
        MultiAAFEntryRowModel model{entry, std::int64_t(p) + 1,
                                    overlap == overlaps.end() ? std::nullopt : std::optional(overlap->second)};
        // Copied into the closures, since `entry` refers into the model's arrangement, which an
        // edit can replace while the row still lives.
        const auto id = entry.id;
        MultiAAFEntryRow::Actions actions{
            [this, id](const QString& text) { screen_.model().setStart(id, text.toStdString()); },
            [this, id] { screen_.model().cycleLinkMode(id); }, [this, id] { screen_.deleteEntry(id); },
            [this, id] { return screen_.dragStarted(id); }};
        auto* row = new MultiAAFEntryRow(std::move(model), std::move(actions), list_);
        rows_.push_back(row);
        layout.addWidget(row);
        row->show(); // now, so the layout places it before the rows move
    }
}

// A picture of a removed row fades out where the row was, shrinking toward `endScale`.
void MultiAAFArrangeView::leaveInPlace(QWidget& row, double endScale) {
    // The caller deletes the row straight afterwards, so its looks are grabbed first. The picture
    // belongs to the list but not to its layout: remaining rows can close up beneath it, and
    // clicks pass through to them.
    auto* picture = new QLabel(list_);
    picture->setPixmap(row.grab());
    picture->setGeometry(QRect(row.mapTo(list_, QPoint(0, 0)), row.size()));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->show();
    OwnedFade::fadeOutAndDelete(*picture, AppMotion::structural(), true, endScale);
}

void MultiAAFArrangeView::refresh() {
    const auto& model = screen_.model();
    const auto& arrangement = model.arrangement();
    // Comes before `placeGapLine`, which reads the geometry of the rows made here.
    rebuildRows();
    modes_->refresh();
    // Two files at 24 and 25 give two distinct rates and show the banner; two files both at 25
    // give one and hide it.
    const bool mixedFrames = arrangement.distinctFrameRates().size() >= 2;
    const bool mixedSamples = arrangement.distinctSampleRates().size() >= 2;
    frameRates_->setVisible(mixedFrames);
    if (mixedFrames) frameRates_->setArrangement(arrangement);
    sampleRates_->setVisible(mixedSamples);
    sampleGap_->setFixedHeight(mixedFrames ? 16 : 20);
    sampleGap_->setVisible(mixedSamples);
    next_->setEnabled(screen_.isNextEnabled());
    // The text is set only while there is one, so the scrim keeps its last words as it fades out.
    // The notice below works the same way.
    if (model.readingStatus()) scrim_->setStatus(QString::fromStdString(*model.readingStatus()));
    scrimFade_->setShown(model.readingStatus().has_value());
    if (model.unreadableNotice()) notice_->setText(QString::fromStdString(*model.unreadableNotice()));
    noticeFade_->setShown(model.unreadableNotice().has_value());
    list_->placeGapLine();
    placeOverlays();
}

void MultiAAFArrangeView::placeOverlays() {
    if (!scrimFade_) return;
    scrimFade_->setRestingGeometry(rect());
    scrim_->raise();
    const QSize n = notice_->sizeHint();
    // Centred, with its lower edge 96 above the view's. In a view of 800 by 600, a notice of 300
    // by 40 goes to x = 250, y = 464.
    noticeFade_->setRestingGeometry(QRect((width() - n.width()) / 2, height() - 96 - n.height(), n.width(), n.height()));
    notice_->raise(); // above the scrim
}

void MultiAAFArrangeView::resizeEvent(QResizeEvent*) { placeOverlays(); }

void MultiAAFArrangeView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), PanelColors::grey(38 / 255.0)); }

} // namespace kadro
