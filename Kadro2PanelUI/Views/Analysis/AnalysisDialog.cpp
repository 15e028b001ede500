/*
 * Renders a `SessionAnalysis` as a fixed-width sheet by turning it into an `AnalysisDialogModel`
 * and comparing that with the model of the previous pass. `refresh()` updates the header and
 * footer in place, but replaces the body and message widgets as a whole when a field they show has
 * changed. Height is handled by hand: `fitBody()` fixes the scroll area's height first,
 * `fittingHeight()` then measures the whole layout, and `fitHeight()` or the `layoutEase_`
 * animation applies the result. Rows reach the layouts a turn late, so `LayoutRequest` events of
 * the dialog and of `bodyBox_` lead back to `fitHeight()`. The helper widgets at the top hold just
 * what they paint and know nothing of the analysis.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisPalette.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisReportButton.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCard.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cmath>
#include <QScrollArea>
#include <QShortcut>

namespace kadro {
namespace {

using DialogLevel = AnalysisStatus::Level;
using DialogRows = AnalysisDialogModel::Rows;

// Model texts are `std::string`; `fromStdString` reads them as UTF-8.
QString dialogQ(const std::string& text) { return QString::fromStdString(text); }

// Returns a label without a parent: the layout it is added to hands it to that layout's widget.
// The colour goes into the palette, so a style sheet is not needed for plain text.
QLabel* dialogText(const QString& text, QFont font, QColor colour, bool wraps = false) {
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setWordWrap(wraps);
    // With Qt's automatic format, a name or value holding something like `<b>` could be taken for
    // rich text; plain text shows it as it is written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The tracking is absolute, in pixels added between letters, so 0.8 stays 0.8 whatever the font
// size.
QFont dialogTracked(TextStyle style, QFont::Weight weight, double tracking) {
    auto font = PanelFont::of(style, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QColor dialogLevelColour(DialogLevel level) {
    switch (level) {
    case DialogLevel::loading: return PanelColors::white(0.54);
    case DialogLevel::ok: return AnalysisPalette::green();
    case DialogLevel::warning: return AnalysisPalette::amber();
    case DialogLevel::error: return AnalysisPalette::red();
    }
    // The switch has no default, so the compiler can warn when a level is added without a colour.
    // A value outside the enumerators falls through to the loading colour.
    return PanelColors::white(0.54);
}

QString dialogLevelSymbol(DialogLevel level) {
    switch (level) {
    case DialogLevel::loading: return "arrow.triangle.2.circlepath";
    case DialogLevel::ok: return "checkmark.circle.fill";
    case DialogLevel::warning: return "exclamationmark.triangle.fill";
    case DialogLevel::error: return "exclamationmark.circle.fill";
    }
    // Same fallback as in `dialogLevelColour`: an unlisted level gets the loading symbol, so
    // colour and symbol still agree.
    return "arrow.triangle.2.circlepath";
}

// The status capsule: symbol and label in the level's colour on its tint.
class AnalysisStatusPill final : public QWidget {
public:
    void set(const AnalysisStatus& status) {
        status_ = status;
        // The label's length decides the width, so the layout must ask for `sizeHint()` again.
        // `update()` is needed as well, because a new level with a label of the same size changes
        // the colour but not the geometry.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        // Padding 13, symbol 14, gap 7, text, padding 13: a label 60 wide gives 107. The height is
        // the taller of symbol and text plus 7 above and below, so a font 17 high gives 31.
        // `paintEvent` repeats these numbers and must change with them.
        return {13 + 14 + 7 + m.horizontalAdvance(dialogQ(status_.label)) + 13, 7 + std::max(14, m.height()) + 7};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto colour = dialogLevelColour(status_.level);
        // Inset by half of the 0.5 pen, so that the whole stroke falls inside the widget and is
        // not cut at its edge.
        const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath capsule;
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(capsule, PanelColors::withOpacity(colour, 0.14));
        p.setPen(QPen(PanelColors::withOpacity(colour, 0.45), 0.5));
        p.drawPath(capsule);
        norvi::editor::EditorIcons::paint(p, dialogLevelSymbol(status_.level), QRectF(13, (height() - 14) / 2.0, 14, 14), colour);
        p.setFont(font());
        p.setPen(colour);
        // The text starts at 34, which is 13 + 14 + 7, just behind the symbol. The rectangle is
        // wider than the room left, which does no harm to left-aligned text in a pill sized by its
        // hint.
        p.drawText(QRectF(13 + 14 + 7, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, dialogQ(status_.label));
    }

private:
    AnalysisStatus status_;
};

// The small indeterminate indicator of a check still running: an arc that turns unless Reduce Motion is on.
class AnalysisSpinner final : public QWidget {
public:
    AnalysisSpinner() {
        setFixedSize(14, 14);
        // About 60 repaints a second. The timer merely asks for painting; the angle comes from
        // `clock_`, so late or dropped ticks do not slow the turn.
        turning_.setInterval(16);
        connect(&turning_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        // The setting is read once, at construction; a spinner already on screen keeps the
        // behaviour it started with.
        if (!norvi::editor::ReduceMotion::isOn()) turning_.start();
        clock_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(PanelColors::white(0.54), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // One turn a second, clockwise from the top: Qt counts degrees counter-clockwise from
        // three o'clock, so 90 is the top and falling values go clockwise. At 250 ms the start is
        // 90 - 90 = 0, at 500 ms it is 90 - 180 = -90.
        const int start = int(90 - std::fmod(double(clock_.elapsed()) / 1000.0, 1.0) * 360);
        // `drawArc` takes sixteenths of a degree, hence the factor 16. The negative span draws
        // three quarters of the circle clockwise; the inset of 2 leaves room for the 1.6 pen and
        // its round caps.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), start * 16, -270 * 16);
    }

private:
    QTimer turning_;
    QElapsedTimer clock_;
};

// A filled dot of one colour.
class AnalysisDot final : public QWidget {
public:
    AnalysisDot(QColor colour, int side) : colour_(colour) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor colour_;
};

// A rounded panel: white at 9/255 with a 1-point line inside its edge.
class AnalysisPanel final : public QWidget {
public:
    explicit AnalysisPanel(QColor border) : border_(border) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half of the 1-point pen: the line is centred on the path, so this inset keeps its outer
        // half inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(shape, PanelColors::white(9 / 255.0));
        p.setPen(QPen(border_, 1));
        p.drawPath(shape);
    }

private:
    QColor border_;
};

QWidget* dialogChip(const std::string& text, QColor colour) {
    auto* label = dialogText(dialogQ(text), PanelFont::of(TextStyle::caption, QFont::DemiBold), colour);
    label->setContentsMargins(8, 3, 8, 3);
    label->setAutoFillBackground(false);
    // The background is the text colour at alpha 24 of 255. The `.QLabel` selector matches
    // `QLabel` itself and not its subclasses.
    label->setStyleSheet(QString(".QLabel { background: rgba(%1,%2,%3,24); border-radius: 9px; }")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue()));
    return label;
}

QWidget* dialogPlaceholderRow() {
    auto* row = new QWidget;
    auto* layout = BoxLayouts::row(row, {}, 10);
    // A width of 0 stands for "take the rest": the first bar is fixed at 58 like a short label,
    // the second gets stretch 1 and fills the column like a value.
    for (int width : {58, 0}) {
        auto* bar = new QWidget;
        bar->setFixedHeight(9);
        if (width) bar->setFixedWidth(width);
        bar->setStyleSheet("background: rgba(255,255,255,15); border-radius: 3px;");
        layout->addWidget(bar, width ? 0 : 1);
    }
    return row;
}

// The layout's items taken out; their widgets hidden at once and deleted once the event that asked for
// this (a click on one of them) is over.
void emptied(QLayout& layout) {
    // `takeAt` hands the item to the caller, so it has to be deleted here; deleting a widget's
    // item leaves the widget alone. An item that is itself a layout would have its widgets left
    // behind, so the layouts passed in may hold widgets and spacing only, as `body_` and `lines_`
    // do.
    while (auto* item = layout.takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

AnalysisDialog::AnalysisDialog(std::shared_ptr<SessionAnalysis> analysis, std::function<void()> onContinue,
                               std::function<void()> onStop, std::shared_ptr<const AAFReportRendering> reportRenderer,
                               std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent), analysis_(std::move(analysis)), onContinue_(std::move(onContinue)), onStop_(std::move(onStop)) {
    // The fixed width is what makes the height computable: `fittingHeight()` asks the layout for
    // its height at exactly this width.
    setFixedWidth(dialogWidth);
    setAttribute(Qt::WA_StyledBackground, false);
    // The side margins and `contentWidth` belong together: 600 - 28 - 28 = 544. Changing one
    // without the others makes `fitBody()` measure wrapped rows at a width they do not get.
    auto* outer = BoxLayouts::column(this, {28, 26, 28, 26}, 0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(dialogText("Analyzing session", dialogTracked(TextStyle::title2, QFont::Medium, 0.2), PanelColors::white(0.92)));
    subject_ = new ElidedLabel({});
    subject_->setElideMode(Qt::ElideRight);
    subject_->setFont(PanelFont::of(TextStyle::callout));
    QPalette subjectPalette = subject_->palette();
    subjectPalette.setColor(QPalette::WindowText, PanelColors::secondaryInk());
    subject_->setPalette(subjectPalette);
    titles->addWidget(subject_);
    header->addLayout(titles, 1);
    header->addSpacing(12);
    auto* pill = new AnalysisStatusPill;
    pill->setFont(dialogTracked(TextStyle::callout, QFont::DemiBold, 0.1));
    // The pill's class is local to this source file, so the member is a plain `QWidget*`, and
    // `refresh()` casts it back.
    pill_ = pill;
    header->addWidget(pill_, 0, Qt::AlignTop);
    outer->addLayout(header);
    outer->addSpacing(20);

    // The body scrolls only when the room is too short for the whole dialog.
    bodyScroll_ = new QScrollArea;
    bodyScroll_->setObjectName("kadro.analysisBody");
    bodyScroll_->setFrameShape(QFrame::NoFrame);
    // The body box follows the viewport's width, so its rows wrap there instead of needing a
    // horizontal bar.
    bodyScroll_->setWidgetResizable(true);
    bodyScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CompactScrollers::apply(*bodyScroll_);
    bodyBox_ = new QWidget;
    body_ = new QVBoxLayout(bodyBox_);
    body_->setSpacing(0);
    body_->setContentsMargins(0, 0, 0, 0);
    bodyScroll_->setWidget(bodyBox_);
    ClearScrollArea::apply(*bodyScroll_);
    // Rows added to the body post their `LayoutRequest` to `bodyBox_`, not to the dialog; the
    // filter is how the dialog learns that it has to measure again.
    bodyBox_->installEventFilter(this);
    outer->addWidget(bodyScroll_);

    outer->addSpacing(20);
    card_ = new AnalysisStepCard(analysis_);
    outer->addWidget(card_);
    // The message lines lie outside the scroll area, below the step card, so they stay in view
    // when the body has to scroll.
    lines_ = new QVBoxLayout;
    lines_->setSpacing(0);
    outer->addLayout(lines_);

    outer->addSpacing(22);
    auto* footer = new QHBoxLayout;
    stop_ = new ChromeButton("Stop");
    stop_->setLeadingSymbol("stop.fill", PanelFont::of(TextStyle::caption2));
    stop_->setToolTip("Stop the analysis and go back to the start");
    // The click just raises the flag that the card built below is bound to; `onStop_` runs from
    // that card's destructive button.
    connect(stop_, &QAbstractButton::clicked, this, [this] { confirmsStop_.set(true); });
    footer->addWidget(stop_);
    if (reportRenderer) {
        report_ = new AnalysisReportButton(std::make_shared<AAFReportExport>(reportRenderer, std::move(clock)),
                                           [weak = std::weak_ptr(analysis_)]() -> std::optional<AAFCheckReport> {
                                               auto a = weak.lock();
                                               if (!a) return std::nullopt;
                                               return a->checkReport(std::chrono::system_clock::now());
                                           });
        footer->addWidget(report_);
    }
    footer->addStretch(1);
    main_ = new KadroCTAButton("Continue to app", KadroCTAStyle{true, false});
    connect(main_, &QAbstractButton::clicked, this, [this] {
        if (onContinue_) onContinue_();
    });
    footer->addWidget(main_);
    outer->addLayout(footer);
    // The default shortcut context is the window, so Return works wherever the focus is within it.
    // It goes through `click()`, so keyboard and mouse share one handler.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, [this] {
        if (main_->isEnabled()) main_->click();
    });

    stopCard_ = kadroDialog(*this, "Stop the analysis?", confirmsStop_,
                QString("Nothing analyzed so far is kept, and Kadro goes back to the start."),
                {KadroDialogButton{"Keep analyzing", KadroDialogButton::Role::cancel, true, [] {}},
                 KadroDialogButton{"Stop", KadroDialogButton::Role::destructive, false, [this] {
                                       if (onStop_) onStop_();
                                   }}});

    AppMotion::structural().apply(layoutEase_);
    connect(&layoutEase_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedHeight(v.toInt()); });
    // While the ease runs, `fitHeight()` fits the body but leaves the dialog's height alone.
    // Content that changed in the meantime may need another height than the one eased to, so it is
    // measured once more at the end.
    connect(&layoutEase_, &QVariantAnimation::finished, this, [this] { fitHeight(); });
    // Declared as the last member, this is destroyed first, before the model and the other members
    // its callback uses.
    refresh_ = std::make_unique<QueuedRefresh>(*analysis_, this, [this] { refresh(); });
    // Filling the model first lets the `refresh()` below find the old and new models alike if the
    // analysis has not moved: no fade and no layout animation at construction. The body is still
    // built, because it is empty. `reportRenderer` is tested again here, which is why it was
    // copied, not moved, into the export above.
    model_ = AnalysisDialogModel::of(*analysis_, bool(onStop_), bool(reportRenderer));
    refresh();
}

// The card watches the flag, a member: it goes first.
AnalysisDialog::~AnalysisDialog() { delete stopCard_.data(); }

void AnalysisDialog::refresh() {
    // A copy, because the old state is needed after `model_` is replaced: for the body comparison,
    // for the fades and for the layout key.
    const auto before = model_;
    model_ = AnalysisDialogModel::of(*analysis_, bool(onStop_), report_ != nullptr);
    subject_->setFullText(dialogQ(model_.subject));
    static_cast<AnalysisStatusPill*>(pill_)->set(model_.status);
    // Under the layout animation, children that come and go fade with it.
    const bool fades = before.layoutKey != model_.layoutKey && isVisible() && !norvi::editor::ReduceMotion::isOn();
    // Stop and the report button stay in the footer for the dialog's whole life and are shown or
    // hidden, unlike the body's widgets, which are created anew.
    OwnedFade::of(*stop_, AppMotion::structural()).setShown(model_.showsStop, fades);
    if (report_) OwnedFade::of(*report_, AppMotion::structural()).setShown(model_.showsReport, fades);
    main_->setText(dialogQ(model_.mainTitle));
    main_->setEnabled(model_.mainEnabled);
    // These are the model fields `rebuildBody()` reads. A field newly shown there must be compared
    // here too, or its changes will not reach the screen. Leaving an equal body alone keeps its
    // widgets, and with them the issue list's scroll position and the spinner's turn.
    const bool sameBody = before.pages == model_.pages && before.infoRows == model_.infoRows &&
                          before.showsInfoPanel == model_.showsInfoPanel && before.issues == model_.issues &&
                          before.noticeLine == model_.noticeLine && before.skippedLine == model_.skippedLine &&
                          before.rateLine == model_.rateLine && before.extractionLine == model_.extractionLine &&
                          before.failureLine == model_.failureLine;
    if (!sameBody || body_->isEmpty()) {
        rebuildBody();
        // Has to follow the rebuild, since it fades the new widgets that `rebuildBody()` has just
        // stored.
        if (fades) fadeInArrivals(before);
    }
    // The layout key decides whether the height eases; other changes, such as a longer message,
    // get their height at once from `fitHeight()`.
    if (before.layoutKey != model_.layoutKey) animateLayout();
    fitHeight();
}

// The height the content takes at the dialog's fixed width: wrapped lines (the failure line, issue
// explanations) are as tall as that width makes them, not as a width-free size hint would.
int AnalysisDialog::fittingHeight() const {
    const QLayout& content = *layout();
    // `sizeHint()` and the fixed height both come from here, so a holder asking for the hint gets
    // the height the dialog gives itself.
    return content.hasHeightForWidth() ? content.totalHeightForWidth(dialogWidth) : content.totalSizeHint().height();
}

QSize AnalysisDialog::sizeHint() const { return {dialogWidth, fittingHeight()}; }

void AnalysisDialog::setRoom(std::optional<int> height) {
    // No value means no limit. An unchanged room returns early, so a holder may call this on each
    // of its own resizes at little cost.
    if (room_ == height) return;
    room_ = height;
    fitHeight();
}

// The body as tall as its rows at the content width, or as the room leaves it.
void AnalysisDialog::fitBody() {
    const QLayout& rows = *bodyBox_->layout();
    const int body = rows.hasHeightForWidth() ? rows.totalHeightForWidth(contentWidth) : rows.totalSizeHint().height();
    // `fittingHeight()` still counts the body at the height it was last fixed to, so that is taken
    // out and the wanted one put in. With a dialog of 700, a body fixed at 300 and rows that now
    // need 340, the full dialog would be 700 - 300 + 340 = 740.
    const int dialog = fittingHeight() - bodyScroll_->minimumHeight() + body;
    bodyScroll_->setFixedHeight(AnalysisDialogModel::fittedBodyHeight(body, dialog, room_));
}

// Outside the layout motion the dialog is fixed at its content's height, so that no holder squeezes its
// rows together or stretches it past them (a holder's layout would measure it at the holder's width).
void AnalysisDialog::fitHeight() {
    // The body comes first, because its fixed height is part of what `fittingHeight()` measures.
    // Fixing a height that is already set posts no new `LayoutRequest`, so the calls from
    // `event()` and `eventFilter()` come to rest once the content has settled.
    fitBody();
    if (layoutEase_.state() != QAbstractAnimation::Running) setFixedHeight(fittingHeight());
}

// The body's rows come into its layout a turn after they are added, as the dialog's own do.
bool AnalysisDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event is observed, not consumed: the base class's answer goes back and the body handles
    // its request as usual.
    if (watched == bodyBox_ && event->type() == QEvent::LayoutRequest) fitHeight();
    return QWidget::eventFilter(watched, event);
}

// Rows added while the dialog is shown come into its layout only once they show, a turn later: the
// layout asks again then, and the dialog follows.
bool AnalysisDialog::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // During the ease this refits the body alone, so a late row does not overwrite the height
    // being animated.
    if (event->type() == QEvent::LayoutRequest) fitHeight();
    return handled;
}

void AnalysisDialog::animateLayout() {
    // Read before anything is resized. If an ease is under way this is its present height, so a
    // second change continues from where the dialog stands.
    const int from = height();
    fitBody();
    setFixedHeight(fittingHeight());
    // The final height was set just above, so without motion or while hidden there is nothing left
    // to do. Such a change is not counted in `layoutAnimations_`.
    if (norvi::editor::ReduceMotion::isOn() || !isVisible()) return;
    ++layoutAnimations_;
    const int to = fittingHeight();
    // A running ease is stopped first, so the new one plays from its beginning between the new
    // ends, for example from 480 to 560.
    layoutEase_.stop();
    layoutEase_.setStartValue(from);
    layoutEase_.setEndValue(to);
    layoutEase_.start();
}

// The issue panel and the message lines that the new body has and the old one had not.
void AnalysisDialog::fadeInArrivals(const AnalysisDialogModel& before) {
    // Coming from the pager there is no fade, since a page may already have shown its issues. For
    // the lines below, a text that merely changed is swapped without a fade; it must have been
    // absent before.
    if (issuesPanel_ && !before.issues && !before.pages) OwnedFade::fadeIn(*issuesPanel_, AppMotion::structural());
    if (noticeLine_ && !before.noticeLine) OwnedFade::fadeIn(*noticeLine_, AppMotion::structural());
    if (skippedLine_ && !before.skippedLine) OwnedFade::fadeIn(*skippedLine_, AppMotion::structural());
    if (rateLine_ && !before.rateLine) OwnedFade::fadeIn(*rateLine_, AppMotion::structural());
    if (extractionLine_ && !before.extractionLine) OwnedFade::fadeIn(*extractionLine_, AppMotion::structural());
    if (failureLine_ && !before.failureLine) OwnedFade::fadeIn(*failureLine_, AppMotion::structural());
}

void AnalysisDialog::rebuildBody() {
    emptied(*body_);
    // The old widgets are now hidden and waiting for deletion, so the pointers are cleared at
    // once. The accessors then return null for whatever the new body does not contain.
    back_ = forward_ = nullptr;
    issuesPanel_ = noticeLine_ = skippedLine_ = rateLine_ = extractionLine_ = failureLine_ = nullptr;
    // Pager and single-session view exclude each other. The pager's issue panel is not stored in
    // `issuesPanel_`, so `issuesPanelView()` gives null while pages are shown.
    if (model_.pages) {
        body_->addWidget(pager());
    } else {
        if (model_.showsInfoPanel) body_->addWidget(infoPanel(model_.infoRows));
        if (model_.issues) {
            body_->addSpacing(14);
            issuesPanel_ = issuesPanel(*model_.issues);
            body_->addWidget(issuesPanel_, 0, Qt::AlignHCenter);
        }
    }
    // The gap before a line is an item of `lines_` too, so clearing the layout removes it along
    // with the line, and an absent message leaves no space behind.
    emptied(*lines_);
    if (model_.noticeLine) {
        lines_->addSpacing(14);
        noticeLine_ = messageLine("clock", dialogQ(*model_.noticeLine), PanelColors::secondaryInk());
        lines_->addWidget(noticeLine_);
    }
    if (model_.skippedLine) {
        lines_->addSpacing(14);
        skippedLine_ = messageLine("exclamationmark.triangle", dialogQ(*model_.skippedLine), AnalysisPalette::amber());
        lines_->addWidget(skippedLine_);
    }
    if (model_.rateLine) {
        lines_->addSpacing(14);
        rateLine_ =
            messageLine("exclamationmark.triangle", dialogQ(*model_.rateLine), AnalysisPalette::amber());
        lines_->addWidget(rateLine_);
    }
    if (model_.extractionLine) {
        lines_->addSpacing(14);
        extractionLine_ =
            messageLine("exclamationmark.triangle", dialogQ(*model_.extractionLine), AnalysisPalette::amber());
        lines_->addWidget(extractionLine_);
    }
    if (model_.failureLine) {
        lines_->addSpacing(16);
        failureLine_ = messageLine("exclamationmark.circle", dialogQ(*model_.failureLine), PanelColors::alertText());
        lines_->addWidget(failureLine_);
    }
}

QWidget* AnalysisDialog::messageLine(const QString& symbol, const QString& text, const QColor& colour) {
    auto* line = new QWidget;
    auto* row = BoxLayouts::row(line, {}, 6);
    // Aligned to the top, so the symbol stays beside the first line when the text wraps.
    row->addWidget(new SymbolLabel(symbol, 14, colour), 0, Qt::AlignTop);
    row->addWidget(dialogText(text, PanelFont::of(TextStyle::callout), colour, true), 1);
    return line;
}

QWidget* AnalysisDialog::infoPanel(const std::optional<DialogRows>& rows) {
    auto* panel = new AnalysisPanel(PanelColors::white(18 / 255.0));
    auto* stack = BoxLayouts::column(panel, {18, 15, 18, 17}, 14);
    stack->addWidget(dialogText("Session info", dialogTracked(TextStyle::subheadline, QFont::DemiBold, 0.8), PanelColors::tertiaryInk()));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(36);
    const auto column = [&](const DialogRows* entries) {
        auto* layout = new QVBoxLayout;
        layout->setSpacing(12);
        // No entries means the facts are not known yet: five placeholder rows per column hold the
        // place.
        if (!entries) {
            for (int i = 0; i < 5; ++i) layout->addWidget(dialogPlaceholderRow());
        } else {
            for (const auto& r : *entries) {
                auto* row = new QHBoxLayout;
                row->setSpacing(10);
                auto* label = dialogText(dialogQ(r.label), PanelFont::of(TextStyle::callout), PanelColors::tertiaryInk());
                // A fixed label width makes the values of a column start at the same x.
                label->setFixedWidth(82);
                row->addWidget(label, 0, Qt::AlignTop);
                row->addWidget(dialogText(dialogQ(r.value), PanelFont::of(TextStyle::callout), PanelColors::white(0.92), true), 1);
                layout->addLayout(row);
            }
        }
        // Takes up the spare height, so the shorter of the two columns keeps its rows at the top
        // instead of spreading them.
        layout->addStretch(1);
        columns->addLayout(layout, 1);
    };
    if (rows) {
        const auto [left, right] = AnalysisDialogModel::columns(*rows);
        column(&left);
        column(&right);
    } else {
        column(nullptr);
        column(nullptr);
    }
    // The nested layouts had no widget until now; adding them here makes their labels children of
    // the panel.
    stack->addLayout(columns);
    return panel;
}

QWidget* AnalysisDialog::issuesPanel(const AAFCheckVerdict& verdict) {
    // One failed item is enough for a red border; with warnings alone it is amber.
    const QColor border = PanelColors::withOpacity(verdict.failItems.empty() ? AnalysisPalette::amber() : AnalysisPalette::red(), 0.35);
    auto* panel = new AnalysisPanel(border);
    panel->setFixedWidth(contentWidth);
    auto* stack = BoxLayouts::column(panel, {18, 13, 18, 14}, 10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(dialogText("AAF check", dialogTracked(TextStyle::subheadline, QFont::DemiBold, 0.8), PanelColors::tertiaryInk()));
    header->addStretch(1);
    if (auto c = AnalysisDialogModel::criticalChip(verdict)) header->addWidget(dialogChip(*c, PanelColors::alertText()));
    if (auto c = AnalysisDialogModel::reviewChip(verdict)) header->addWidget(dialogChip(*c, AnalysisPalette::amber()));
    stack->addLayout(header);

    auto* list = new QWidget;
    auto* rows = BoxLayouts::column(list, {}, 9);
    // What is left beside the dot: 18 + 18 side margins, the 7 dot and the 9 gap make 52, so 544 -
    // 52 = 492. Changes to those sizes must be carried over here.
    const int textWidth = std::max(contentWidth - 52, 0);
    for (const auto& entry : verdict.issues()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(9);
        auto* dot = new AnalysisDot(entry.status == morvane::CheckStatus::fail ? AnalysisPalette::red() : AnalysisPalette::amber(), 7);
        auto* dotBox = new QVBoxLayout;
        // Pushes the 7-high dot down to about the middle of the first text line; the stretch below
        // keeps it there when an explanation makes the row taller.
        dotBox->setContentsMargins(0, 4, 0, 0);
        dotBox->addWidget(dot);
        dotBox->addStretch(1);
        row->addLayout(dotBox);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(dialogText(dialogQ(entry.label), PanelFont::of(TextStyle::callout, QFont::Medium), PanelColors::white(0.92)));
        if (AnalysisDialogModel::showsIssueValue(entry.value))
            line->addWidget(dialogText(dialogQ(entry.value), PanelFont::of(TextStyle::subheadline), PanelColors::secondaryInk()));
        line->addStretch(1);
        texts->addLayout(line);
        if (auto explanation = AAFCheckVerdict::explanation(entry)) {
            auto* text = dialogText(dialogQ(*explanation), PanelFont::of(TextStyle::subheadline), PanelColors::secondaryInk(), true);
            // A wrapping label has no single natural height; with its width fixed, the height of
            // the wrapped text is settled.
            text->setFixedWidth(textWidth);
            texts->addWidget(text);
        }
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    if (AnalysisDialogModel::issuesScroll(verdict)) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        CompactScrollers::apply(*scroll);
        // A long list gets a fixed window of 132 and scrolls within it, so the number of issues
        // does not drive the dialog's height.
        scroll->setFixedHeight(132);
        ClearScrollArea::apply(*scroll);
        scroll->setWidget(list);
        stack->addWidget(scroll);
    } else {
        stack->addWidget(list);
    }
    return panel;
}

QWidget* AnalysisDialog::pager() {
    const int count = pageCount();
    // `pagerIndex_` keeps what was last clicked even when the number of pages changes, so it is
    // clamped at each use. Call this only with `model_.pages` set and holding at least one page.
    const int index = AnalysisDialogModel::clampedIndex(pagerIndex_, count);
    const auto& page = (*model_.pages)[std::size_t(index)];
    auto* box = new QWidget;
    auto* stack = BoxLayouts::column(box, {}, 10);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(4);
    const auto navButton = [&](const char* symbol, bool enabled, int to) {
        auto* button = new SymbolButton(symbol, 14);
        button->setFixedSize(26, 26);
        button->setEnabled(enabled);
        button->setSymbolColour(PanelColors::white(enabled ? 0.54 : 0.12));
        // The target is captured by value, as the locals are gone when the click comes. The
        // rebuild replaces the clicked button itself, and the height is then set directly, without
        // the layout ease.
        connect(button, &QAbstractButton::clicked, this, [this, to] {
            pagerIndex_ = to;
            rebuildBody();
            fitHeight();
        });
        nav->addWidget(button);
        return button;
    };
    // With 3 pages and index 1 the buttons lead to 0 and 2. At index 0 the back target would be
    // -1, but the button is disabled then and cannot be clicked.
    back_ = navButton("chevron.left", index > 0, index - 1);
    auto* position = dialogText(dialogQ(AnalysisDialogModel::positionText(index, count)),
                                PanelFont::of(TextStyle::subheadline, QFont::DemiBold), PanelColors::tertiaryInk());
    nav->addWidget(position);
    forward_ = navButton("chevron.right", index < count - 1, index + 1);
    auto* name = new ElidedLabel(dialogQ(page.name));
    name->setFont(PanelFont::of(TextStyle::callout, QFont::Medium));
    name->setContentsMargins(6, 0, 0, 0);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, PanelColors::white(0.55));
    name->setPalette(namePalette);
    nav->addWidget(name, 1);
    nav->addSpacing(8);
    // Three cases: a running check shows the spinner, a finished one with a result shows a dot in
    // the verdict's colour, and a finished one without a result shows neither.
    if (!page.isCheckDone) {
        nav->addWidget(new AnalysisSpinner);
    } else if (page.check) {
        const auto light = AAFCheckVerdict(*page.check).light;
        nav->addWidget(new AnalysisDot(light == AAFCheckVerdict::Light::warn   ? AnalysisPalette::amber()
                                       : light == AAFCheckVerdict::Light::fail ? AnalysisPalette::red()
                                                                               : AnalysisPalette::green(),
                                       9));
    }
    stack->addLayout(nav);
    // A page without info passes `nullopt`, which makes `infoPanel` draw its placeholder rows.
    stack->addWidget(infoPanel(page.info ? std::optional(AnalysisInfoRows::rows(*page.info)) : std::nullopt));
    if (page.check) {
        const AAFCheckVerdict verdict(*page.check);
        // A result without issues adds no panel; the dot in the navigation row is then its sole
        // sign.
        if (!verdict.issues().empty()) {
            stack->addSpacing(4);
            stack->addWidget(issuesPanel(verdict));
        }
    }
    return box;
}

void AnalysisDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The corners outside the 14-point radius are left unpainted, so whatever lies behind the
    // dialog shows there.
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(shape, AnalysisPalette::dialog());
}

} // namespace kadro
