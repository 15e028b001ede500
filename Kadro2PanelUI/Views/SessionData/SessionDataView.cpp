/*
 * Lays out the session-data step as a header, two equal columns and a bottom bar, and passes Back
 * and the forward action to the callbacks it was given. The option and matching columns work on
 * the same step model directly, so no data passes between them here. After construction, refresh()
 * is what keeps the bar current; it runs on model changes and when setCanRun() is called. Texts
 * that depend on the action title are chosen once, while the header is built.
 */
#include "Kadro2PanelUI/Views/SessionData/SessionDataView.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Components/Steps/StepBar.h"
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/MatchTemplateColumn.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {
namespace {

// A column's title: a bold and a dim part on one line, the subtitle below.
QWidget* sessionColumnTitle(const QString& bold, const QString& dim, const QString& subtitle) {
    auto* title = new QWidget;
    auto* column = BoxLayouts::column(title, {}, 6);
    const QColor primary = PanelColors::label(*title), secondary = PanelColors::secondaryLabel(*title);
    // The texts are escaped because the label parses them as HTML; a name with "<" or "&" would
    // otherwise break the markup. HexArgb writes the alpha as well, so a translucent colour keeps
    // its strength. All four values go in with one arg() call, so a "%1" inside a text is not
    // replaced in turn.
    auto* line = new QLabel(QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>"
                                           "<span style=\"font-weight:500; color:%3\">%4</span>")
                                .arg(primary.name(QColor::HexArgb), bold.toHtmlEscaped(), secondary.name(QColor::HexArgb),
                                     dim.toHtmlEscaped()));
    line->setTextFormat(Qt::RichText);
    line->setFont(PanelFont::of(TextStyle::title3));
    line->setWordWrap(true);
    column->addWidget(line);
    auto* under = new QLabel(subtitle);
    under->setFont(PanelFont::of(TextStyle::subheadline));
    under->setWordWrap(true);
    PanelColors::setTextColour(*under, secondary);
    column->addWidget(under);
    column->addStretch(1);
    return title;
}

} // namespace

SessionDataView::SessionDataView(SessionDataViewModel& model, std::function<void()> onPrevious,
                                 std::function<void()> onNext, QString actionTitle, bool canRun, QWidget* parent)
    : QWidget(parent), model_(model), onPrevious_(std::move(onPrevious)), onNext_(std::move(onNext)),
      actionTitle_(std::move(actionTitle)), canRun_(canRun), refresh_(model, this, [this] { refresh(); }) {
    setPalette(PanelColors::darkPalette());
    auto* column = BoxLayouts::column(this, {}, 0);
    column->addWidget(header());
    column->addWidget(columns(), 1);
    column->addWidget(bottomBar());
    // Must come after bottomBar(), which sets the steps_ and next_ pointers that refresh() uses
    // without a check.
    refresh();
}

void SessionDataView::setCanRun(bool canRun) {
    canRun_ = canRun;
    // The flag is not part of the model, so no model change would announce it; the button has to
    // be updated from here.
    refresh();
}

void SessionDataView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), PanelColors::grey(38.0 / 255.0)); }

QWidget* SessionDataView::header() {
    auto* header = new QWidget;
    auto* line = BoxLayouts::row(header, {30, 30, 30, 20}, 32);
    // Organising the open session imports nothing.
    const bool imports = actionTitle_ == QStringLiteral("Import");
    line->addWidget(imports ? sessionColumnTitle(QStringLiteral("Import session data, "), QStringLiteral("set how it lands."),
                                                 QStringLiteral("Choose how media, playlists, and timecode are imported."))
                            : sessionColumnTitle(QStringLiteral("Organize the session, "),
                                                 QStringLiteral("set how its tracks are kept."),
                                                 QStringLiteral("Tracks in the session are renamed, recoloured and moved.")),
                    1, Qt::AlignTop);
    line->addWidget(sessionColumnTitle(QStringLiteral("Match tracks, "), QStringLiteral("align them to the template ones."),
                                       QStringLiteral("Each track copies a template's plugins, sends, and automation.")),
                    1, Qt::AlignTop);
    return header;
}

QWidget* SessionDataView::columns() {
    auto* box = new QWidget;
    // Side margins, spacing and the stretch of 1 per column are the same as in the header, which
    // keeps each title above its own column.
    auto* line = BoxLayouts::row(box, {30, 0, 30, 24}, 32);
    optionsScroll_ = new QScrollArea;
    optionsScroll_->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long labels must wrap or shrink; with the
    // horizontal bar off, the user cannot scroll sideways to reach them.
    optionsScroll_->setWidgetResizable(true);
    optionsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClearScrollArea::apply(*optionsScroll_);
    auto* content = new QWidget;
    new CompactScrollers(content);
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(0, 0, 10, 0);
    options_ = new SessionDataColumn(model_);
    padded->addWidget(options_);
    optionsScroll_->setWidget(content);
    line->addWidget(optionsScroll_, 1);
    // The matching column gets the same right inset as the options but is not put into a scroll
    // area here.
    auto* right = new QWidget;
    auto* rightPad = new QVBoxLayout(right);
    rightPad->setContentsMargins(0, 0, 10, 0);
    matching_ = new MatchTemplateColumn(model_);
    rightPad->addWidget(matching_);
    line->addWidget(right, 1);
    return box;
}

QWidget* SessionDataView::bottomBar() {
    auto* bar = new StepBar({}, QMargins(30, 16, 30, 22), PanelColors::white(13.0 / 255.0));
    steps_ = bar->steps();
    auto* row = bar->buttons();
    row->addStretch(1);
    row->addWidget(new PanelHomeButton(bar));
    auto* back = new ChromeButton(QStringLiteral("Back"), bar);
    back->setLeadingSymbol(QStringLiteral("chevron.left"), PanelFont::of(TextStyle::caption, QFont::DemiBold));
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so both buttons do nothing when no callback was
        // given.
        if (onPrevious_) onPrevious_();
    });
    // The member has the base type QAbstractButton, so the symbol is set through the local pointer
    // first.
    back_ = back;
    row->addWidget(back_);
    next_ = new NextButton(actionTitle_, false, [this] {
        if (onNext_) onNext_();
    }, bar);
    row->addWidget(next_);
    return bar;
}

void SessionDataView::refresh() {
    // Both numbers are read from the model each time, so they stay equal when the total changes.
    steps_->setBlocks(StepBlocks{model_.stepTotal(), model_.stepTotal()});
    // Two conditions from different sources: the project comes from the model, canRun_ from the
    // owner. With canRun_ true but no project open, the button stays disabled.
    next_->setEnabled(model_.project().has_value() && canRun_);
}

} // namespace kadro
