/*
 * Shows the analysed tracks beside their template tracks in a scrolling list, under a header with
 * a spinner or reload button and a failure hint. The constructor builds the fixed parts once, and
 * a refresh then reads the model and updates them. The list is rebuilt only when the track IDs or
 * their order change; otherwise the existing row views are given new data. The reload button calls
 * the model, and its results come back through the same refresh.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateColumn.h"

#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"
#include "Kadro2PanelUI/Components/Support/RoundedClip.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/AAFGroupHeader.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateRowView.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace kadro {
namespace {

constexpr double listRadius = 10;
constexpr int listBorder = 1;

QColor matchDivider() { return PanelColors::white(0.1); }

// The list's rounded box: a faint fill and its border, drawn over the rows' rounded corners.
class MatchListBox final : public QWidget {
public:
    // The outline is set up separately from the fill painted below, which lies behind the rows as
    // the parent's own painting.
    MatchListBox() { RoundedClip::outline(*this, listRadius, listBorder, PanelColors::white(0.05)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        CardPainting::fillRounded(p, rect(), listRadius, PanelColors::white(0.03));
    }
};

} // namespace

// The header and list box have to be built before the first refresh, which uses the fades, the row
// layout and the hint label they leave in the members.
MatchTemplateColumn::MatchTemplateColumn(SessionDataViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refresh_(model, this, [this] { refresh(); }) {
    auto* column = BoxLayouts::column(this, {}, 0);
    column->addWidget(header());
    hint_ = new QLabel;
    hint_->setFont(PanelFont::of(TextStyle::subheadline));
    hint_->setWordWrap(true);
    PanelColors::setTextColour(*hint_, CardPainting::tertiaryLabel(*this));
    hint_->setContentsMargins(4, 0, 0, 8);
    // The hint starts hidden, before its fade helper is made, so it takes no room until there is a
    // failure to show.
    hint_->hide();
    hintFade_ = std::make_unique<FadeVisibility>(*hint_, AppMotion::overlay());
    column->addWidget(hint_);
    column->addWidget(listBox(), 1);
    refresh();
}

MatchTemplateColumn::~MatchTemplateColumn() = default;

QLabel* MatchTemplateColumn::columnTitle(const QString& title) {
    auto* label = new QLabel(title);
    label->setFont(PanelFont::of(TextStyle::body, QFont::Medium));
    PanelColors::setTextColour(*label, PanelColors::secondaryLabel(*label));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // An ignored width hint lets the equal stretch factors split the row evenly, however long
    // either title is.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QWidget* MatchTemplateColumn::header() {
    auto* bar = new QWidget;
    // The 24 points of the reload button plus the 12 of bottom margin make 36. The fixed height
    // keeps the list from shifting when the spinner and button trade places.
    bar->setFixedHeight(24 + 12);
    auto* line = BoxLayouts::row(bar, {4, 0, 0, 12}, 8);
    auto* title = new QLabel(QStringLiteral("Track Matching"));
    title->setFont(PanelFont::of(TextStyle::headline, QFont::DemiBold));
    PanelColors::setTextColour(*title, PanelColors::secondaryLabel(*this));
    line->addWidget(title);
    line->addStretch(1);
    auto* spinnerFrame = new QWidget;
    spinnerFrame->setFixedSize(16, 16);
    auto* spinner = new ActivitySpinner(11, spinnerFrame);
    spinner->move(2, 2); // 0.7 of the small size, about the frame's centre
    spinner_ = spinnerFrame;
    line->addWidget(spinner_);
    auto* reload = new SymbolButton(QStringLiteral("arrow.clockwise"), 14);
    reload->setSymbolColour(PanelColors::secondaryLabel(*this));
    reload->setFixedSize(24, 24);
    reload->setToolTip(QStringLiteral("Refresh the Pro Tools tracks"));
    reload->setAccessibleName(QStringLiteral("Refresh tracks"));
    connect(reload, &QAbstractButton::clicked, this, [this] { model_.refresh(); });
    refreshButton_ = reload;
    line->addWidget(refreshButton_);
    // Both start hidden and the first refresh decides which one shows. Showing the two at once is
    // ruled out there, as the spinner needs loading and the button needs it to be over.
    spinner_->hide();
    refreshButton_->hide();
    spinnerFade_ = std::make_unique<FadeVisibility>(*spinner_, AppMotion::overlay());
    refreshFade_ = std::make_unique<FadeVisibility>(*refreshButton_, AppMotion::overlay());
    return bar;
}

QWidget* MatchTemplateColumn::listBox() {
    auto* box = new MatchListBox;
    auto* column = new QVBoxLayout(box);
    // Rows, dividers and selection fills end inside the border.
    column->setContentsMargins(listBorder, 0, listBorder, listBorder);
    column->setSpacing(0);
    auto* titles = new QWidget;
    titles->setMinimumHeight(28);
    // The side margins and the gap of 36 set where the two title columns begin, so a change here
    // has to be matched against the row view's own layout.
    auto* titleLine = BoxLayouts::row(titles, {16, 4, 12, 4}, 36);
    titleLine->addWidget(columnTitle(QStringLiteral("Analyzed Track")), 1);
    titleLine->addWidget(columnTitle(QStringLiteral("Template Track")), 1);
    column->addWidget(titles);
    column->addWidget(new HairlineRule(matchDivider()));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClearScrollArea::apply(*scroll);
    auto* content = new QWidget;
    new CompactScrollers(content);
    auto* stack = BoxLayouts::column(content, {}, 0);
    // The rows get a layout of their own inside the content's column, so a rebuild can empty it
    // completely without removing the stretch below.
    list_ = new QVBoxLayout;
    list_->setSpacing(0);
    stack->addLayout(list_);
    // The stretch takes up the spare height, keeping a short list at the top instead of spreading
    // its rows.
    stack->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return box;
}

// Returns the list's widgets from top to bottom, including group headers, dividers and the
// empty-list label as well as the rows.
std::vector<QWidget*> MatchTemplateColumn::listItems() const {
    std::vector<QWidget*> out;
    for (int i = 0; i < list_->count(); ++i)
        if (auto* w = list_->itemAt(i)->widget()) out.push_back(w);
    return out;
}

void MatchTemplateColumn::refresh() {
    const bool loading = model_.templateTracks().phase == SessionDataViewModel::TemplateTracksState::Phase::loading;
    // Fades run only when the column is on screen and reduced motion is off. The refresh in the
    // constructor therefore sets its state without animation.
    const bool animated = isVisible() && !norvi::editor::ReduceMotion::isOn();
    spinnerFade_->setShown(loading, animated);
    refreshFade_->setShown(!loading && model_.canRefresh(), animated);
    const auto hint = model_.failureHint();
    // The text is replaced only when there is a new hint, so the old words stay readable while the
    // label fades out.
    if (hint) hint_->setText(QString::fromStdString(*hint));
    hintFade_->setShown(hint.has_value(), animated);

    const auto rows = model_.rows();
    std::vector<MatchTemplateRows::TrackID> ids;
    for (const auto& r : rows)
        ids.push_back(r.id);
    // The shown flag covers the first pass with no rows. Both ID lists are empty then and compare
    // equal, so without the flag the "No project loaded" label would not be made.
    if (!listShown_ || ids != shownIDs_) {
        rebuildList(rows);
        return;
    }
    // Equal ID lists mean the same rows in the same order, so index i of the views matches index i
    // of the rows. Updating in place keeps the widgets and the scroll position.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rowViews_[i]->setRow(rows[i]);
}

void MatchTemplateColumn::rebuildList(const std::vector<MatchTemplateRows::Row>& rows) {
    // Taking an item out of the layout hands over its ownership but does not delete its widget, so
    // both are deleted here.
    while (auto* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The views were deleted with their layout items, so these pointers must go before anything
    // can use them.
    rowViews_.clear();
    shownIDs_.clear();
    listShown_ = true;
    if (rows.empty()) {
        auto* empty = new QLabel(QStringLiteral("No project loaded"));
        empty->setFont(PanelFont::of(TextStyle::body));
        PanelColors::setTextColour(*empty, CardPainting::tertiaryLabel(*this));
        empty->setContentsMargins(16, 16, 16, 16);
        list_->addWidget(empty);
        // The ID list stays empty here, so another refresh without rows finds nothing changed and
        // keeps this label.
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // A header needs both a source name and the start of a group, so rows without a source
        // name are listed with no header above them.
        if (r.sourceAAFName && MatchTemplateRows::startsGroup(rows, std::int64_t(i)))
            list_->addWidget(new AAFGroupHeader(QString::fromStdString(*r.sourceAAFName)));
        auto* view = new MatchTemplateRowView(model_, r);
        list_->addWidget(view);
        // Only row views are recorded, not headers or dividers, so the positions here and in the
        // ID list match the model's rows.
        rowViews_.push_back(view);
        shownIDs_.push_back(r.id);
        // Dividers go between rows and not after the last: three rows get two. One also ends a
        // group, above the next group's header.
        if (i + 1 < rows.size()) list_->addWidget(new HairlineRule(matchDivider(), 16));
    }
}

} // namespace kadro
