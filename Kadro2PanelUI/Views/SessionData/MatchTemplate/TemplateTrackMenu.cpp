/*
 * Builds the menu once and refills its list whenever the search text, the choice or the tracks
 * change. Every refill goes through fill, which discards the old rows and asks the model which
 * body to show for the current query. A click on an entry passes that entry's pick to the
 * callback, and closing the popover is left to the callback's owner. entries_ and note_ point at
 * widgets owned by the list, so they are valid only until the next fill.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"

#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/PanelSearchFocus.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackPicker.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace kadro {
namespace {

using MenuEntry = TemplateTrackMenuModel::Entry;

QWidget* menuRule(double opacity) { return new HairlineRule(PanelColors::white(opacity)); }

QLabel* menuNote(const QString& text) {
    auto* note = new QLabel(text);
    note->setFont(PanelFont::of(TextStyle::callout));
    note->setWordWrap(true);
    PanelColors::setTextColour(*note, CardPainting::tertiaryLabel(*note));
    note->setContentsMargins(10, 8, 10, 8);
    return note;
}

// One entry: checkmark (kept in place when unchecked), dot or ring, title, tag; no hover highlight.
class MenuEntryButton final : public QAbstractButton {
public:
    // The title's weight depends on isChecked and is set here once; a changed choice shows because
    // fill creates new buttons.
    explicit MenuEntryButton(MenuEntry entry) : entry_(std::move(entry)) {
        setText(entry_.title);
        setAccessibleName(entry_.title);
        setMinimumHeight(32);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(titleFont());
    }
    QSize sizeHint() const override { return {TemplateTrackMenu::menuWidth, 32}; }
    const MenuEntry& entry() const { return entry_; }

protected:
    // Lays the entry out from both ends. The checkmark takes x 10 to 20, the dot 28 to 36, and the
    // title starts at 44. At a width of 260 the right limit is 250; a tag 30 wide moves it to 250
    // - 38 = 212, which leaves 168 for the title.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double mid = height() / 2.0;
        double x = 10;
        if (entry_.isChecked)
            norvi::editor::EditorIcons::paint(p, QStringLiteral("checkmark"), QRectF(x, mid - 5, 10, 10), PanelColors::label(*this));
        // The step is taken whether or not the checkmark was drawn, which keeps dots and titles
        // aligned across entries.
        x += 10 + 8;
        const QRectF dot(x, mid - 4, 8, 8);
        if (entry_.dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(PanelColors::kadroARGB(*entry_.dot));
            p.drawEllipse(dot);
        } else {
            CardPainting::strokeInside(p, dot, 4, 1, PanelColors::white(0.24));
        }
        x += 8 + 8;
        // An entry without a dot stays at 0.54 even when checked; among the others the checked one
        // is brightest.
        const double opacity = !entry_.dot ? 0.54 : entry_.isChecked ? 1.0 : 0.7;
        double right = width() - 10;
        if (entry_.tag) {
            const QFont tagFont = PanelFont::of(TextStyle::caption);
            const double w = QFontMetricsF(tagFont).horizontalAdvance(*entry_.tag);
            CardPainting::drawLine(p, QRectF(right - w, 0, w, height()), *entry_.tag, tagFont,
                                   CardPainting::tertiaryLabel(*this), Qt::ElideNone);
            right -= w + 8;
        }
        // A tag wider than the free space would make the width negative, hence the lower bound of
        // 0.
        CardPainting::drawLine(p, QRectF(x, 0, std::max(0.0, right - x), height()), entry_.title, font(),
                               PanelColors::white(opacity), Qt::ElideMiddle);
    }

private:
    QFont titleFont() const {
        QFont f = PanelFont::of(TextStyle::body, entry_.isChecked ? QFont::DemiBold : QFont::Normal);
        // The pixel size replaces the size of the body style and keeps its weight.
        f.setPixelSize(13);
        return f;
    }

    MenuEntry entry_;
};

} // namespace

TemplateTrackMenu::TemplateTrackMenu(const QString& firstTitle, std::optional<std::string> chosenName,
                                     std::optional<std::vector<TemplateTrack>> tracks,
                                     std::optional<QString> failureText, Pick onPick, QWidget* parent)
    : QWidget(parent), model_{firstTitle, std::move(chosenName), std::move(tracks), std::move(failureText)},
      onPick_(std::move(onPick)) {
    setFixedWidth(menuWidth);
    // The popover's card fills its rounded shape with this palette's window colour.
    QPalette palette = PanelColors::darkPalette();
    palette.setColor(QPalette::Window, TemplateTrackPicker::menuBackground());
    setPalette(palette);
    // The mark makes PanelSearchFocus stop at this menu, so it finds this search field and not
    // another one in the same window.
    setProperty(PanelSearchFocus::rootMark, true);
    new PanelSearchFocus(this);

    auto* column = BoxLayouts::column(this, {}, 0);
    auto* searchRow = BoxLayouts::row(nullptr, {10, 8, 10, 8}, 6);
    searchRow->addWidget(new SymbolLabel(QStringLiteral("magnifyingglass"), 12, PanelColors::secondaryLabel(*this)));
    search_ = new QLineEdit;
    search_->setFrame(false);
    search_->setFont(PanelFont::of(TextStyle::body));
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    PanelColors::keepPanelPalette(*search_);
    searchRow->addWidget(search_, 1);
    clear_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12);
    static_cast<SymbolButton*>(clear_)->setSymbolColour(PanelColors::secondaryLabel(*this));
    clear_->setVisible(false);
    searchRow->addWidget(clear_);
    column->addLayout(searchRow);
    column->addWidget(menuRule(0.1));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClearScrollArea::apply(*scroll);
    list_ = new QWidget;
    rows_ = BoxLayouts::column(list_, {}, 0);
    scroll->setWidget(list_);
    column->addWidget(scroll);

    // Clearing the field through the button also changes its text, so the button hides and the
    // full list returns by this same path.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
        clear_->setVisible(!query.isEmpty());
        fill();
    });
    connect(clear_, &QAbstractButton::clicked, search_, &QLineEdit::clear);
    // The first fill has to come after list_ was put into the scroll area, because fill reaches
    // the scroll area through list_'s parents.
    fill();
}

// Unchanged inputs return early, which spares a rebuild of all rows. The search text stays as
// typed, so newly arrived tracks are filtered by it at once. The failure text can't be changed
// here.
void TemplateTrackMenu::setChoice(std::optional<std::string> chosenName, std::optional<std::vector<TemplateTrack>> tracks) {
    if (model_.chosenName == chosenName && model_.tracks == tracks) return;
    model_.chosenName = std::move(chosenName);
    model_.tracks = std::move(tracks);
    fill();
}

void TemplateTrackMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asks for the focus directly; the queued attempt of PanelSearchFocus follows later and also
    // activates the window.
    search_->setFocus();
}

// Creates the button and records it in entries_ in the order of the calls; the caller still has to
// add it to the layout. The pick is copied into the handler, so it doesn't depend on the entry
// passed in.
QAbstractButton* TemplateTrackMenu::entry(const MenuEntry& e) {
    auto* button = new MenuEntryButton(e);
    connect(button, &QAbstractButton::clicked, this, [this, pick = e.pick] {
        if (onPick_) onPick_(pick);
    });
    entries_.push_back(button);
    return button;
}

void TemplateTrackMenu::fill() {
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted. The
    // stretch at the end has no widget, and deleting null does nothing.
    while (auto* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    entries_.clear();
    note_ = nullptr;
    const QString query = search_->text();
    rows_->addWidget(entry(model_.firstEntry()));
    rows_->addWidget(menuRule(0.06));
    switch (model_.body(query)) {
    case TemplateTrackMenuModel::Body::loading: {
        auto* line = new QWidget;
        auto* row = BoxLayouts::row(line, {10, 8, 10, 8}, 8);
        row->addWidget(new ActivitySpinner(12));
        // This label lives inside the line widget, so it goes when fill deletes the line.
        note_ = new QLabel(QStringLiteral("Loading\u2026"));
        note_->setFont(PanelFont::of(TextStyle::callout));
        PanelColors::setTextColour(*note_, CardPainting::tertiaryLabel(*this));
        row->addWidget(note_, 1);
        rows_->addWidget(line);
        break;
    }
    case TemplateTrackMenuModel::Body::failure:
    case TemplateTrackMenuModel::Body::note:
        // note returns a text for exactly these two bodies, and the dereference relies on that
        // staying so.
        note_ = menuNote(*model_.note(query));
        rows_->addWidget(note_);
        break;
    case TemplateTrackMenuModel::Body::entries:
        for (const auto& e : model_.entries(query))
            rows_->addWidget(entry(e));
        break;
    }
    // Takes up spare height, so that a short list stays at the top.
    rows_->addStretch(1);
    // A scroll area puts its widget into a viewport, so the scroll area is the parent's parent.
    auto* scroll = static_cast<QScrollArea*>(list_->parentWidget()->parentWidget());
    list_->adjustSize();
    // The height follows the rows between 120 and 300. Ten entries of 32 already need 320, so the
    // area stops at 300 and scrolls.
    scroll->setFixedHeight(std::clamp(rows_->sizeHint().height(), 120, 300));
}

} // namespace kadro
