/*
 * Rebuilds the whole screen from a snapshot of the ImportRun instead of updating widgets in place.
 * rebuild() deletes the old body, chooses between the cut-job screen, an empty screen and the job
 * screen, and fills the last from the free helper functions above the class. What must survive a
 * rebuild lives in the view: the figures last shown, the bar's fraction and its motion, so that a
 * new label or bar carries on from where the deleted one stood. The widget pointers are valid only
 * until the next rebuild. Button clicks go to the run or to onStartNew_.
 */
#include "Kadro2PanelUI/Views/Import/ProcessingView.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Issues/IssueDisclosureView.h"
#include "Kadro2PanelUI/Components/Issues/IssueListView.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/Components/Support/RollingLabel.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Import/ProcessingPresentation.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace kadro {
namespace {

using Shown = ProcessingPresentation;

// Serves both as the fill of the view and as the colour of the marks inside filled glyphs, which
// is why those marks look like holes. The two uses have to stay the same colour.
QColor processingGrey() { return PanelColors::grey(38.0 / 255.0); }

// Only the three label tones look at the widget; the others are the same wherever they are drawn.
// Builders pass the view itself, because the labels being coloured have no parent yet. The return
// after the switch covers a value outside the enumerators.
QColor processingColour(Shown::Tone tone, const QWidget& w) {
    switch (tone) {
    case Shown::Tone::primary: return PanelColors::label(w);
    case Shown::Tone::secondary: return PanelColors::secondaryLabel(w);
    case Shown::Tone::tertiary: return CardPainting::tertiaryLabel(w);
    case Shown::Tone::accent: return PanelColors::accentText();
    case Shown::Tone::green: return QColor(48, 209, 88);
    case Shown::Tone::orange: return QColor(255, 159, 10);
    case Shown::Tone::red: return PanelColors::alertText();
    }
    return PanelColors::label(w);
}

QString processingText(const std::string& s) { return QString::fromStdString(s); }

// Returned without a parent. The label gets an owner when the layout it is added to is installed
// on a widget, so each caller has to put it in a layout.
QLabel* processingLabel(const QString& s, TextStyle style, const QColor& colour, QFont::Weight weight = QFont::Normal) {
    auto* l = new QLabel(s);
    l->setFont(PanelFont::of(style, weight));
    PanelColors::setTextColour(*l, colour);
    return l;
}

// A label whose digits count up from `from` on the structural motion when the state changes them.
RollingLabel* processingRolling(const QString& from, const QString& s, TextStyle style, const QColor& colour) {
    auto* l = new RollingLabel(AppMotion::structural());
    l->setFont(PanelFont::of(style));
    l->setStyleSheet(QStringLiteral("color: %1").arg(colour.name(QColor::HexArgb)));
    // A null `from` means nothing was shown before: the label then rolls from `s` to `s` without
    // animation. With "40%" before and "55%" now it counts from 40 to 55, unless reduced motion is
    // on, which shows 55 at once.
    l->roll(from.isNull() ? s : from, s, !from.isNull() && !norvi::editor::ReduceMotion::isOn());
    return l;
}

// A small mark drawn in a square: circles, dots, check, warning, spinner.
class ProcessingGlyph final : public QWidget {
public:
    ProcessingGlyph(Shown::Glyph glyph, QColor colour, int side) : glyph_(glyph), colour_(colour) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing never exceeds 16 px, whatever the widget's size. In a 22 px widget the
        // rectangle starts at (22 - 16) / 2 + 1 = 4 and is 14 px wide; in a 14 px one it starts at
        // 1 and is 12 px wide. The 1 px inset leaves room for the outer half of the 1.5 px pen.
        const double side = std::min(width(), 16);
        const QRectF r((width() - side) / 2 + 1, (height() - side) / 2 + 1, side - 2, side - 2);
        QPen pen(colour_, 1.5);
        switch (glyph_) {
        // Dash lengths count in pen widths, so 2 on and 2 off with a 1.5 px pen gives 3 px dashes
        // and 3 px gaps. Apart from the dashes the circle is the plain one, hence the fall
        // through.
        case Shown::Glyph::dashedCircle: pen.setDashPattern({2, 2}); [[fallthrough]];
        case Shown::Glyph::circle:
            p.setPen(pen);
            p.drawEllipse(r);
            break;
        case Shown::Glyph::dot:
            p.setPen(Qt::NoPen);
            p.setBrush(colour_);
            // The two numbers are radii: a 14 px rectangle gives 3.5, a dot 7 px across, half the
            // width of the circle glyphs.
            p.drawEllipse(r.center(), r.width() / 4, r.width() / 4);
            break;
        case Shown::Glyph::checkmark: filledWith(p, r, QStringLiteral("checkmark")); break;
        case Shown::Glyph::errorMark: filledWith(p, r, QStringLiteral("exclamationmark")); break;
        case Shown::Glyph::warning:
            norvi::editor::EditorIcons::paint(p, QStringLiteral("exclamationmark.triangle"), r, colour_);
            break;
        case Shown::Glyph::slash:
            p.setPen(pen);
            p.drawEllipse(r);
            // Ends 3 px in from the corners. On a 14 px circle the ring crosses the diagonal about
            // 2 px in from the corner, so the stroke stays within the ring.
            p.drawLine(QLineF(r.bottomLeft() + QPointF(3, -3), r.topRight() + QPointF(-3, 3)));
            break;
        case Shown::Glyph::minus:
            p.setPen(pen);
            p.drawEllipse(r);
            p.drawLine(QLineF(r.left() + 4, r.center().y(), r.right() - 4, r.center().y()));
            break;
        case Shown::Glyph::spinner:
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            // Qt counts arc angles in sixteenths of a degree and anticlockwise from three o'clock.
            // The arc starts at the top and runs 270 degrees clockwise to nine o'clock, leaving
            // the upper left quarter open.
            p.drawArc(r.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
            break;
        }
    }

private:
    // A filled circle with the mark cut out of it in the screen grey.
    void filledWith(QPainter& p, const QRectF& r, const QString& mark) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawEllipse(r);
        if (mark == QStringLiteral("checkmark")) {
            norvi::editor::EditorIcons::paint(p, mark, r.adjusted(3.5, 3.5, -3.5, -3.5), processingGrey());
            return;
        }
        p.setPen(QPen(processingGrey(), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QLineF(r.center().x(), r.top() + 3.5, r.center().x(), r.center().y() + 1));
        p.drawPoint(QPointF(r.center().x(), r.bottom() - 3.5));
    }

    Shown::Glyph glyph_;
    QColor colour_;
};

// The caption text on a capsule of its own colour at 14 %.
class ProcessingBadge final : public QLabel {
public:
    ProcessingBadge(const QString& s, QColor colour) : QLabel(s), colour_(colour) {
        setFont(PanelFont::of(TextStyle::caption, QFont::Medium));
        PanelColors::setTextColour(*this, colour);
        setContentsMargins(8, 2, 8, 2);
        // Holds the badge at its size hint, the text plus the margins above, so a wide row cannot
        // stretch the capsule.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        CardPainting::fillRounded(p, r, r.height() / 2, PanelColors::withOpacity(colour_, 0.14));
        // Two painters must not be active on one widget at the same time, and QLabel opens its own
        // to draw the text. Ending this one first also puts the text on top of the capsule.
        p.end();
        QLabel::paintEvent(event);
    }

private:
    QColor colour_;
};

// The rounded card of the screen: faint white fill, a 1 pt inside border, 16 pt padding.
class ProcessingCard : public QWidget {
public:
    ProcessingCard() {
        BoxLayouts::column(this, {16, 16, 16, 16}, 0);
    }
    // The cast relies on the constructor having installed a vertical box as this widget's layout.
    // Giving the card another kind of layout would break every caller.
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        CardPainting::fillRounded(p, rect(), 12, PanelColors::white(8.0 / 255.0));
        CardPainting::strokeInside(p, rect(), 12, 1, PanelColors::white(20.0 / 255.0));
    }
};

// The layout in a widget of its own, padded by `margins`.
QWidget* processingBox(QBoxLayout* layout, QMargins margins = {}) {
    auto* w = new QWidget;
    w->setLayout(layout);
    layout->setContentsMargins(margins);
    return w;
}

// The view keeps its disclosure model alive.
QWidget* processingDisclosure(const std::string& s, QColor tint, std::vector<IssueItem> items) {
    auto model = std::make_shared<IssueDisclosure>(processingText(s), tint, std::move(items));
    auto* view = new IssueDisclosureView(*model);
    // The empty lambda exists for its capture: the connection holds a reference to the model for
    // as long as the view exists. The destroyed signal comes from the QObject destructor, after
    // the view's own destructor has run, so the model is still there during that teardown.
    QObject::connect(view, &QObject::destroyed, [model] {});
    return view;
}

// One pipeline step: glyph, title, detail (with its items in the wide layout) and status label.
QWidget* processingStepRow(const ImportPanelState::Row& r, bool compact, QWidget& ref) {
    using Status = ImportPanelState::RowStatus;
    const auto look = Shown::step(r.status);
    const QColor detail = r.status == Status::error ? processingColour(Shown::Tone::red, ref)
                                                    : processingColour(Shown::Tone::secondary, ref);
    auto* title = processingLabel(processingText(r.title), TextStyle::callout,
                        processingColour(r.status == Status::queued ? Shown::Tone::secondary : Shown::Tone::primary, ref),
                        r.status == Status::processing ? QFont::DemiBold : QFont::Normal);
    auto* status = processingLabel(processingText(look.label), TextStyle::caption, processingColour(Shown::Tone::tertiary, ref));
    auto* glyph = new ProcessingGlyph(look.glyph, processingColour(look.glyphTone, ref), 16);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(glyph, 0, Qt::AlignTop);
    if (compact) {
        title->setWordWrap(true);
        line->addWidget(title, 1);
        line->addWidget(status, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(processingBox(line));
        if (!r.text.empty()) {
            auto* d = processingLabel(processingText(r.text), TextStyle::caption, detail);
            d->setWordWrap(true);
            // Lines the detail up with the title above it: 16 px of glyph plus 10 px of spacing.
            // Change it together with either of those.
            d->setContentsMargins(26, 0, 0, 0);
            column->addWidget(d);
        }
        return processingBox(column);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    if (!r.text.empty()) texts->addWidget(processingDisclosure(r.text, detail, r.items));
    line->addWidget(processingBox(texts), 1);
    line->addSpacing(10);
    line->addWidget(status, 0, Qt::AlignTop);
    return processingBox(line);
}

QWidget* processingSessionLabel(const ImportPanelState& state, const std::string& kind, QWidget& ref) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* session = processingLabel(processingText(state.sessionTitle), TextStyle::headline, processingColour(Shown::Tone::primary, ref), QFont::DemiBold);
    // The title does not wrap, so the tooltip gives the full text when the card is too narrow for
    // it.
    session->setToolTip(processingText(state.sessionTitle));
    column->addWidget(session);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new ProcessingBadge(processingText(kind), processingColour(Shown::Tone::secondary, ref)));
    // With no activity to report the line holds the kind badge alone; the stretch after it keeps
    // the contents at the left.
    if (const auto activity = Shown::activity(state))
        line->addWidget(processingLabel(processingText(*activity), TextStyle::subheadline, processingColour(Shown::Tone::secondary, ref)));
    line->addStretch();
    column->addWidget(processingBox(line));
    return processingBox(column);
}

// Stacks the header, an optional status band, a divider and one row per step. The two widths
// differ in where the phase badge goes, to the right of the session title or below it, and in how
// far the steps are indented.
QWidget* processingJobCard(const ImportPanelState& state, const std::string& kind, bool isStopping, bool compact,
                           QWidget& ref) {
    auto* card = new ProcessingCard;
    const auto badge = Shown::badge(state);
    auto* glyph = new ProcessingGlyph(badge.glyph, processingColour(badge.glyphTone, ref), 22);
    auto* phase = new ProcessingBadge(processingText(badge.text), processingColour(badge.tone, ref));
    if (compact) {
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(glyph, 0, Qt::AlignTop);
        top->addWidget(processingSessionLabel(state, kind, ref), 1);
        auto* under = new QHBoxLayout;
        under->addWidget(phase);
        under->addStretch();
        auto* header = new QVBoxLayout;
        header->setSpacing(10);
        header->addWidget(processingBox(top));
        // 34 is the 22 px glyph plus the 12 px spacing, so the badge starts under the session
        // title. The status band and the wide step list use the same indent.
        header->addWidget(processingBox(under, {34, 0, 0, 0}));
        card->column()->addWidget(processingBox(header));
    } else {
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(glyph);
        header->addWidget(processingSessionLabel(state, kind, ref), 1);
        header->addSpacing(12);
        header->addWidget(phase);
        card->column()->addWidget(processingBox(header));
    }
    // The band is absent when the presentation has nothing to say for this state; neither its row
    // nor its 10 px top margin is added then.
    if (const auto band = Shown::statusBand(state, isStopping)) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        if (band->spinner) line->addWidget(new ProcessingGlyph(Shown::Glyph::spinner, processingColour(Shown::Tone::secondary, ref), 14));
        auto* t = processingLabel(processingText(band->text), TextStyle::footnote, processingColour(band->tone, ref));
        t->setWordWrap(true);
        line->addWidget(t, 1);
        card->column()->addWidget(processingBox(line, {34, 10, 0, 0}));
    }
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1").arg(PanelColors::white(0.1).name(QColor::HexArgb)));
    card->column()->addSpacing(12);
    card->column()->addWidget(divider);
    card->column()->addSpacing(12);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    for (const auto& r : state.rows)
        steps->addWidget(processingStepRow(r, compact, ref));
    // Compact gives the indent up so that the step texts get the full width of a narrow card.
    card->column()->addWidget(processingBox(steps, {compact ? 0 : 34, 0, 0, 0}));
    return card;
}

// The badge counts warnings, not the items inside them: two warnings with five items each show 2.
// The caller leaves the card out when the list is empty.
QWidget* processingWarnings(const std::vector<ImportWarning>& warnings, QWidget& ref) {
    auto* card = new ProcessingCard;
    card->column()->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(processingLabel(QStringLiteral("Warnings"), TextStyle::callout, processingColour(Shown::Tone::primary, ref), QFont::DemiBold));
    heading->addWidget(new ProcessingBadge(QString::number(warnings.size()), processingColour(Shown::Tone::orange, ref)));
    heading->addStretch();
    card->column()->addWidget(processingBox(heading));
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    for (const auto& w : warnings) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(new ProcessingGlyph(Shown::Glyph::warning, processingColour(Shown::Tone::orange, ref), 16), 0, Qt::AlignTop);
        line->addWidget(processingDisclosure(w.message, processingColour(Shown::Tone::secondary, ref), w.items), 1);
        list->addWidget(processingBox(line));
    }
    card->column()->addWidget(processingBox(list));
    return card;
}

// The bottom bar and its rule along the top edge (painted: a style sheet would give the bar's buttons the
// host application's palette).
class ProcessingBottomBar final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(0, 0, width(), 1), PanelColors::white(0.1));
    }
};

} // namespace

ProcessingView::ProcessingView(ImportRun& run, std::function<void()> onStartNew, QWidget* parent)
    : QWidget(parent), run_(run), onStartNew_(std::move(onStartNew)),
      refresh_(run, this, [this] { rebuild(); }) {
    // Set before the first rebuild, which passes this view to the label colour lookups.
    setPalette(PanelColors::darkPalette());
    // The callback reads the two end points on each tick, so moveProgress only has to set them and
    // start the motion. Going from 0.25 to 0.75, a t of 0.5 gives 0.5 and the bar value 500. The
    // null check matters because a motion can still be running after a rebuild has left the screen
    // without a bar.
    AppMotion::progress().drive(progressMotion_, this, [this](double t) {
        shownFraction_ = progressFrom_ + (progressTo_ - progressFrom_) * t;
        if (progress_) progress_->setValue(int(shownFraction_ * 1000));
    });
    // rebuild() adds the body to this layout, so it has to exist first.
    BoxLayouts::column(this, {}, 0);
    rebuild();
}

// The dialog observes the flag this view owns: it goes first.
ProcessingView::~ProcessingView() { delete dialog_.data(); }

bool ProcessingView::isCompact() const { return Shown::isCompact(measuredWidth_); }

void ProcessingView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), processingGrey());
}

void ProcessingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wasCompact = isCompact();
    // Only crossing the compact limit changes the structure; every other resize is left to the
    // layouts. The old mode has to be read before the new width is stored, or the two would always
    // compare equal.
    measuredWidth_ = width();
    if (wasCompact != isCompact()) rebuild();
}

void ProcessingView::rebuild() {
    // Taken before anything is torn down: these four decide further on what fades in, what rolls
    // and what moves. progressBar() also depends on leavingProgress_, so it has to be asked before
    // the reset below; a row already fading out counts as no progress.
    const bool hadWarnings = warnings_ != nullptr, hadStartNew = startNew_ != nullptr, hadBody = body_ != nullptr;
    const bool hadProgress = progressBar() != nullptr;
    // The fades were built on widgets inside the body, so they are dropped before the body is
    // deleted. Every pointer into the body is then cleared, because the accessors hand them out
    // and some paths below return without setting them again.
    entering_.clear();
    leavingProgress_.reset();
    delete body_;
    body_ = nullptr;
    title_ = percent_ = count_ = nullptr;
    progress_ = nullptr;
    stop_ = startNew_ = nullptr;
    warnings_ = card_ = cutJobCard_ = nullptr;
    remove_ = keep_ = nullptr;
    // A cut-off job takes precedence over any panel state and replaces the whole job screen until
    // the run no longer reports it.
    if (const auto& notice = run_.cutJob()) {
        buildCutJob(*notice);
        return;
    }
    const auto state = run_.panelState();
    if (!state) {
        // Without a state there is no job left to ask about, so the flag behind the Stop question
        // is cleared and the screen stays empty.
        isConfirmingStop_.set(false);
        shownCount_ = shownPercent_ = QString(); // the next run's first figures show at once
        return;
    }
    body_ = new QWidget(this);
    auto* column = BoxLayouts::column(body_, {}, 0);
    auto* content = BoxLayouts::column(nullptr, {26, 30, 26, 0}, 0);
    content->addWidget(header(*state, hadProgress));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    ClearScrollArea::apply(*scroll);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(16);
    card_ = processingJobCard(*state, Shown::kindLabel(run_.job()), run_.isStopping(), isCompact(), *this);
    cards->addWidget(card_);
    // Warnings wait for the end of the run, even if the state already carries some.
    if (Shown::isFinished(*state) && !state->warnings.empty()) {
        warnings_ = processingWarnings(state->warnings, *this);
        cards->addWidget(warnings_);
    }
    // Takes up the spare height, so that a few short cards stay at the top instead of being spread
    // out.
    cards->addStretch();
    scroll->setWidget(processingBox(cards, {0, 0, 0, 24}));
    content->addWidget(scroll, 1);
    column->addLayout(content, 1);
    column->addWidget(bottomBar(*state));
    layout()->addWidget(body_);
    // The first body appears complete. Later, only a part the previous body lacked fades in:
    // warnings fade when the run finishes, but a rebuild caused by a resize afterwards shows them
    // at once.
    if (hadBody) {
        enter(warnings_, hadWarnings);
        enter(startNew_, hadStartNew);
    }
    // A finished state has a bar only when header() kept the row for its exit. Once
    // leavingProgress_ is set, progressBar() reports null, so the next rebuild sees no progress
    // and leaves the row out for good.
    if (progress_ && Shown::isFinished(*state)) {
        auto* row = progress_->parentWidget();
        row->show();
        leavingProgress_ = std::make_unique<FadeVisibility>(*row, AppMotion::structural());
        leavingProgress_->setShown(false, true);
    }
}

void ProcessingView::enter(QWidget* part, bool hadIt) {
    if (!part || hadIt || norvi::editor::ReduceMotion::isOn()) return;
    // Hidden first so that the fade starts from nothing. The fade object is kept in entering_
    // because the local pointer ends with this call.
    part->hide();
    auto fade = std::make_unique<FadeVisibility>(*part, AppMotion::structural());
    fade->setShown(true, true);
    entering_.push_back(std::move(fade));
}

// Needs progress_ to point at the new bar. A motion interrupted half way goes on from the fraction
// on screen: heading from 0.2 to 0.6 and stopped at 0.4, a new target of 0.8 runs from 0.4 to 0.8.
void ProcessingView::moveProgress(double fraction, bool animated) {
    progressMotion_.stop();
    if (!animated || norvi::editor::ReduceMotion::isOn() || fraction == shownFraction_) {
        shownFraction_ = fraction;
        progress_->setValue(int(fraction * 1000));
        return;
    }
    progressFrom_ = shownFraction_;
    progressTo_ = fraction;
    // The bar was just created and has no value yet; this gives it the old position before the
    // motion takes over.
    progress_->setValue(int(shownFraction_ * 1000));
    progressMotion_.start();
}

QWidget* ProcessingView::header(const ImportPanelState& state, bool hadProgress) {
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    QFont large = PanelFont::of(TextStyle::title2);
    large.setPointSizeF(26);
    title_ = processingLabel(processingText(Shown::screenTitle(state)), TextStyle::title2, processingColour(Shown::Tone::primary, *this));
    title_->setFont(large);
    title_->setWordWrap(true);
    titles->addWidget(title_);
    const QString count = processingText(state.countText());
    // The exchange stores the new text and returns the one shown before, so the label rolls from
    // old to new although its predecessor has been deleted. It is null before the first state,
    // which shows the count at once.
    count_ = processingRolling(std::exchange(shownCount_, count), count, TextStyle::subheadline,
                               processingColour(Shown::Tone::secondary, *this));
    titles->addWidget(count_);
    column->addWidget(processingBox(titles));
    // A finished run keeps the row it had while the row fades out.
    const bool leaving = hadProgress && Shown::isFinished(state) && !norvi::editor::ReduceMotion::isOn();
    // Three cases: an unfinished run has the row, a run that has just finished keeps it for the
    // fade, and a run first seen finished, or one under reduced motion, has none.
    if (!Shown::isFinished(state) || leaving) column->addWidget(progressRow(state, hadProgress));
    return processingBox(column, {0, 0, 0, 22});
}

QWidget* ProcessingView::progressRow(const ImportPanelState& state, bool moves) {
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    progress_ = new QProgressBar;
    // A thousand steps keep the motion smooth where a hundred would jump. Fractions are cut, not
    // rounded: 0.4567 becomes 456.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                       "QProgressBar::chunk { background: %2; border-radius: 3px; }")
            .arg(PanelColors::white(0.12).name(QColor::HexArgb), PanelColors::accent().name(QColor::HexArgb)));
    const QString percent = QString::number(Shown::percent(state)) + QLatin1Char('%');
    percent_ = processingRolling(std::exchange(shownPercent_, percent), percent, TextStyle::subheadline,
                                 processingColour(Shown::Tone::secondary, *this));
    line->addWidget(progress_, 1);
    line->addWidget(percent_);
    auto* row = processingBox(line);
    // The bar has to be in progress_ by now. `moves` is false for the first bar of a run, which
    // therefore starts at its fraction instead of sliding there from the last run's.
    moveProgress(Shown::fraction(state), moves);
    return row;
}

QWidget* ProcessingView::bottomBar(const ImportPanelState& state) {
    auto* bar = new ProcessingBottomBar;
    bar->setObjectName(QStringLiteral("processingBottomBar"));
    auto* line = BoxLayouts::row(bar, {30, 16, 30, 22}, 12);
    line->addStretch();
    // The last snapshot may show every step done before the runner lets the job go: no Stop then.
    if (run_.canStop() && !Shown::isFinished(state)) {
        auto* stop = new ChromeButton(QStringLiteral("\u25A0 Stop"));
        stop->setToolTip(QStringLiteral("Stop the step in progress. What was already done stays in the session."));
        // Captures a copy of the state, since the parameter refers to a local of rebuild() that is
        // long gone when the click comes. The question is therefore worded for the state this bar
        // was built from.
        connect(stop, &QAbstractButton::clicked, this, [this, state] { confirmStop(state); });
        line->addWidget(stop);
        stop_ = stop;
    }
    // Start new once the runner has let the job go: leaving a job it still holds left it to call the
    // finished screen back.
    if (Shown::isFinished(state) && !run_.isRunning()) {
        auto* again = new ChromeButton(QStringLiteral("Start new"));
        connect(again, &QAbstractButton::clicked, this, [this] {
            if (onStartNew_) onStartNew_();
        });
        line->addWidget(again);
        startNew_ = again;
    }
    // Stop needs an unfinished state and Start new a finished one, so there is one button at most.
    // There is none while the runner still holds a finished job; the minimum height then keeps the
    // bar from collapsing.
    bar->setMinimumHeight(stop_ || startNew_ ? 0 : 60);
    return bar;
}

// Runs with all body pointers already cleared, so title, progress, Stop and Start new stay null on
// this screen.
void ProcessingView::buildCutJob(const CutJobNotice& notice) {
    body_ = new QWidget(this);
    auto* column = BoxLayouts::column(body_, {26, 30, 26, 0}, 16);
    column->addWidget(processingLabel(processingText(notice.title()), TextStyle::title2, PanelColors::label(*this),
                                      QFont::Bold));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    for (const auto& line : notice.lines()) {
        auto* label = processingLabel(processingText(line), TextStyle::body, PanelColors::secondaryLabel(*this));
        label->setWordWrap(true);
        lines->addWidget(label);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    ClearScrollArea::apply(*scroll);
    lines->addStretch();
    cutJobCard_ = processingBox(lines, {0, 0, 0, 24});
    cutJobCard_->setObjectName(QStringLiteral("cutJobCard"));
    scroll->setWidget(cutJobCard_);
    column->addWidget(scroll, 1);

    auto* bar = new ProcessingBottomBar;
    auto* buttons = BoxLayouts::row(bar, {4, 16, 4, 22}, 12);
    buttons->addStretch();
    auto* later = new ChromeButton(QStringLiteral("Not now"));
    // Leaves the screen without settling the job, unlike the two buttons after it.
    connect(later, &QAbstractButton::clicked, this, [this] {
        if (onStartNew_) onStartNew_();
    });
    buttons->addWidget(later);
    auto* keep = new ChromeButton(QStringLiteral("Keep"));
    keep->setToolTip(QStringLiteral("Leave what the cut-off job made in the session and forget the job."));
    // Keep and Remove are always present and only greyed out when the notice rules them out. Both
    // end in settleCutJob, where true means remove what the job left and false means keep it.
    keep->setEnabled(notice.canKeep());
    connect(keep, &QAbstractButton::clicked, this, [this] { run_.settleCutJob(false); });
    buttons->addWidget(keep);
    keep_ = keep;
    auto* remove = new ChromeButton(QStringLiteral("Remove"));
    remove->setToolTip(QStringLiteral("Delete the tracks the cut-off job left and give your tracks their names back."));
    remove->setEnabled(notice.canRemove());
    connect(remove, &QAbstractButton::clicked, this, [this] { run_.settleCutJob(true); });
    buttons->addWidget(remove);
    remove_ = remove;
    column->addWidget(bar);
    layout()->addWidget(body_);
}

void ProcessingView::confirmStop(const ImportPanelState& state) {
    // At most one question exists: one left from an earlier click goes before the next is made.
    // The new dialog is built on the flag while the old answer stands, and only setting the flag
    // afterwards brings it up.
    delete dialog_.data();
    dialog_ = kadroDialog(*this, processingText(Shown::stopDialogTitle(state)), isConfirmingStop_,
                          QStringLiteral("The step in progress is stopped. What is already done in Pro Tools stays, and you are told what the job left."),
                          {{QStringLiteral("Keep Running"), KadroDialogButton::Role::cancel, true, [this] { run_.hold(false); }},
                           {QStringLiteral("Stop"), KadroDialogButton::Role::destructive, false, [this] { run_.stop(); }}});
    isConfirmingStop_.set(true);
    // No gesture starts while the question is up.
    run_.hold(true);
}

} // namespace kadro
