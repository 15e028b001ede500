/*
 * Builds the start screen and rearranges the same widgets for the compact and wide forms. Resize
 * and show events lead to classify, which asks StartLayout about the width and calls applyLayout
 * when the form changes; applyLayout ends by refreshing the recents, which are shown in the wide
 * form only. Changes of session or recents come in through the two refresh members. File choices
 * and clicks on recent entries end in calls to the view model.
 */
#include "Kadro2PanelUI/Views/Start/StartView.h"

#include "Kadro2PanelUI/Components/Cards/ImportAAFPanel.h"
#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Layout/LayoutMove.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Platform/ProToolsFileTypes.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Start/RecentAAFsSection.h"
#include "Kadro2PanelUI/Views/Start/ZedizovePanel.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {
namespace {

// Fades `widget` in along the structural motion.
void fadeIn(QWidget& widget) {
    auto* effect = new QGraphicsOpacityEffect(&widget);
    // The widget owns its effect and the effect owns the animation, so a new fade started during
    // an old one replaces both instead of running beside it.
    widget.setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    AppMotion::structural().apply(*animation);
    QObject::connect(animation, &QAbstractAnimation::finished, &widget, [&widget] { widget.setGraphicsEffect(nullptr); });
    animation->start();
}

QLabel* label(const QString& text, QFont font, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

StartView::StartView(StartViewModel& viewModel, ProToolsSessionObserving& sessions, RecentAAFsManaging& recents,
                     QWidget* parent, Now now)
    : QWidget(parent), viewModel_(viewModel), sessions_(sessions), recents_(recents), now_(std::move(now)),
      sessionRefresh_(sessions, this, [this] { refreshSession(); }),
      recentsRefresh_(recents, this, [this] { refreshRecents(); }) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
    setPalette(palette);
    StartIsCompact::set(*this, true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, and what does not fit in height scrolls vertically.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CompactScrollers::apply(*scroller);
    outer->addWidget(scroller);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    column_ = new QVBoxLayout(page);
    column_->setSpacing(0);
    titleBlock_ = makeTitleBlock();
    column_->addWidget(titleBlock_);

    cardsBlock_ = new QWidget;
    cards_ = new QBoxLayout(QBoxLayout::TopToBottom, cardsBlock_);
    cards_->setContentsMargins(0, 0, 0, 0);
    importPanel_ = new ImportAAFPanel([this] { present(PickerPurpose::aafs); });
    rule_ = new QWidget; // the workflow rule: a hairline with 2 points of space on each side
    // applyLayout finds this line as the first item of the rule's layout and makes it one pixel
    // wide or one pixel high.
    auto* line = new QWidget;
    line->setAutoFillBackground(true);
    QPalette rulePalette = line->palette();
    rulePalette.setColor(QPalette::Window, PanelColors::withOpacity(PanelColors::label(*this), 0.13));
    line->setPalette(rulePalette);
    line->setAccessibleName(QString());
    (new QVBoxLayout(rule_))->addWidget(line);
    // The panel starts with the session known now; later ones reach it through refreshSession.
    zedizovePanel_ = new ZedizovePanel(
        sessions_.currentSession(), [this] { viewModel_.useCurrentSession(); },
        [this] { present(PickerPurpose::proToolsSession); });
    cards_->addWidget(importPanel_);
    cards_->addWidget(rule_);
    cards_->addWidget(zedizovePanel_);
    column_->addWidget(cardsBlock_);

    recentsSpacer_ = new QWidget;
    // Keeps at least 32 between the cards and the recents. With its stretch of 1 it takes the
    // spare height, which pushes the recents to the bottom; it is shown and hidden together with
    // them.
    recentsSpacer_->setMinimumHeight(32);
    recentsSpacer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column_->addWidget(recentsSpacer_, 1);
    recentsSection_ = new RecentAAFsSection(
        [this](const RecentAAF& entry) { viewModel_.importAAFs({std::filesystem::path(entry.path)}); });
    column_->addWidget(recentsSection_);
    // Takes the spare height while the spacer above is hidden, so the cards stay at the top.
    // Beside the visible spacer a stretch of 0 gets none.
    column_->addStretch(0);
    scroller->setWidget(page);
    scroller->viewport()->setAutoFillBackground(false);

    refreshRecents();
    // The layout starts as compact, so the screen has a complete form before a width is known. The
    // widgets that applyLayout touches must exist by now.
    applyLayout();
}

StartView::~StartView() = default;

QWidget* StartView::makeTitleBlock() {
    auto* block = new QWidget;
    auto* stack = BoxLayouts::column(block, {}, 8);
    QFont titleFont = PanelFont::of(TextStyle::title2, QFont::DemiBold);
    titleFont.setPixelSize(26);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    stack->addWidget(label(QStringLiteral("Start new"), titleFont, PanelColors::label(*this)));
    // The line spacing is written into the paragraph markup because QLabel has no property for it;
    // the label therefore has to be set to rich text.
    auto* subtitle = label(QStringLiteral("<p style=\"line-height: %1px; -qt-line-height-type: line-distance;\">"
                                          "Bring picture-cut AAFs into Pro Tools, or organize a session you already "
                                          "have open.</p>")
                               .arg(subtitleLineSpacing),
                           PanelFont::of(TextStyle::body), PanelColors::secondaryLabel(*this));
    subtitle->setTextFormat(Qt::RichText);
    subtitle->setWordWrap(true);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    stack->addWidget(subtitle);
    return block;
}

void StartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    classify();
}

void StartView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    classify();
}

void StartView::classify() {
    // Resizing and showing often report the same width, and a change of height alone does too.
    // Returning here keeps lastSwitch_ as the last new width left it, where a second pass would
    // reset it to none. Before the first width the optional is empty and never equal, so that one
    // goes through.
    if (layout_.measuredWidth() == double(width())) return;
    lastSwitch_ = layout_.classify(width(), norvi::editor::ReduceMotion::isOn());
    if (lastSwitch_ == StartLayout::Switch::none) return;
    // Made while the cards still stand in the old arrangement, and run after applyLayout has set
    // the new one. Growing from 740 to 765 gets here as an animated switch, unless Reduce Motion
    // is on; shrinking from 705 to 695 changes the form at once.
    const LayoutMove cardsMove(*cardsBlock_->parentWidget(), {importPanel_, rule_, zedizovePanel_});
    applyLayout();
    if (lastSwitch_ != StartLayout::Switch::animated) return;
    cardsMove.run(AppMotion::structural());
    fadeIn(*titleBlock_);
}

void StartView::applyLayout() {
    const bool wide = layout_.isWide();
    StartIsCompact::set(*this, !wide);
    const int h = wide ? 30 : 26, v = wide ? 30 : 16;
    column_->setContentsMargins(h, v, h, v);
    titleBlock_->setVisible(wide);
    cards_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    cards_->setSpacing(wide ? 32 : 14);
    cards_->setAlignment(wide ? Qt::AlignTop : Qt::AlignLeft);
    cardsBlock_->setContentsMargins(0, wide ? 20 : 0, 0, 0);
    // The margins lie across the line: left and right of the upright one, above and below the flat
    // one. Either way the rule is 2 + 1 + 2 = 5 thick.
    rule_->layout()->setContentsMargins(wide ? 2 : 0, wide ? 0 : 2, wide ? 2 : 0, wide ? 0 : 2);
    auto* line = rule_->layout()->itemAt(0)->widget();
    // Lifts the fixed size of the previous form first. Otherwise the line would keep its width of
    // 1 when it also gets a height of 1, and shrink to a dot.
    line->setMinimumSize(0, 0);
    line->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (wide)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    // The recents depend on the form as well as on the list, so each layout change decides their
    // visibility again.
    refreshRecents();
}

// isHidden tells what the layout has chosen even while the window is not on screen, when isVisible
// would be false for each child.
bool StartView::showsTitle() const { return !titleBlock_->isHidden(); }
bool StartView::showsRecents() const { return !recentsSection_->isHidden(); }

void StartView::refreshSession() { zedizovePanel_->setSession(sessions_.currentSession()); }

void StartView::refreshRecents() {
    const bool shown = layout_.isWide() && !recents_.recents().empty();
    // Has to be read before setVisible below changes it. It is true only on the step from hidden
    // to shown, so a list that changes while shown gets new cards without an entrance.
    const bool appearing = shown && recentsSection_->isHidden();
    // The cards are made anew on each refresh, so their ages are told against the present time.
    recentsSection_->setRecents(recents_.recents(), now_());
    recentsSection_->setVisible(shown);
    recentsSpacer_->setVisible(shown);
    // No entrance plays while the screen itself is not visible, as during construction.
    if (!appearing || !isVisible()) return;
    fadeIn(*recentsSection_); // a fade also under Reduce Motion
    if (!norvi::editor::ReduceMotion::isOn())
        LayoutMove::enterFromBottom(*recentsSection_, AppMotion::structural());
}

void StartView::present(PickerPurpose purpose) {
    pickerPurpose_ = purpose;
    // One picker at a time: a new request closes the dialog still open.
    if (picker_) picker_->close();
    const bool aafs = purpose == PickerPurpose::aafs;
    auto* dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Several AAFs can be chosen at once, but one session.
    dialog->setFileMode(aafs ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(ProToolsFileTypes::nameFilter(aafs ? ProToolsFileTypes::Kind::aaf
                                                            : ProToolsFileTypes::Kind::proToolsSession));
    // The purpose is captured with this dialog, so its answer does not depend on pickerPurpose_,
    // which a later request may change. A cancelled dialog sends no filesSelected, so nothing is
    // picked.
    connect(dialog, &QFileDialog::filesSelected, this, [this, purpose](const QStringList& files) { pick(purpose, files); });
    picker_ = dialog;
    // Returns at once without waiting for a choice; the answer arrives later through the
    // connection above.
    dialog->open();
}

bool StartView::isPickerPresented() const { return picker_ && picker_->isVisible(); }

// Hands a choice to the view model. AAFs go on as one list in the order received; for a session
// the first file counts, and an empty choice is ignored.
void StartView::pick(PickerPurpose purpose, const QStringList& files) {
    if (purpose == PickerPurpose::aafs) {
        std::vector<std::filesystem::path> urls;
        for (const QString& file : files) urls.emplace_back(file.toStdString());
        viewModel_.importAAFs(urls);
    } else if (!files.isEmpty()) {
        viewModel_.openExistingSession(files.front().toStdString());
    }
}

} // namespace kadro
