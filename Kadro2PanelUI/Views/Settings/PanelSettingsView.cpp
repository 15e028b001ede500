/*
 * Lays out the settings window and keeps it in step with SettingsWindowModel. Clicks, Escape and
 * close requests go to the model, and its changes return through refresh(), which swaps the page,
 * creates the preset bar once and raises the failure card. Pages need the draft model, so the page
 * area stays empty until model_->model() exists. The window closes through dismiss(), not directly
 * from a user's close request.
 */
#include "Kadro2PanelUI/Views/Settings/PanelSettingsView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Keyboard/PanelEscapeMonitor.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Components/Support/SheetVeil.h"
#include "Kadro2PanelUI/PanelVersion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoriesPage.h"
#include "Kadro2PanelUI/Views/Settings/DraftImportOptionsPage.h"
#include "Kadro2PanelUI/Views/Settings/GeneralPage.h"
#include "Kadro2PanelUI/Views/Settings/HostedFormSettingsPane.h"
#include "Kadro2PanelUI/Views/Settings/OnboardingPage.h"
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSidebarRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutsPage.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kadro {
namespace {

QFrame* divider(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    // QWIDGETSIZE_MAX means no limit to setFixedSize, so the line is one pixel thick and free to
    // stretch the other way.
    line->setFixedSize(shape == QFrame::HLine ? QWIDGETSIZE_MAX : 1, shape == QFrame::HLine ? 1 : QWIDGETSIZE_MAX);
    line->setStyleSheet("background: rgba(255, 255, 255, 0.1); border: none;");
    return line;
}

} // namespace

PanelSettingsView::PanelSettingsView(SettingsWindowServices services, std::function<void()> onDone,
                                     std::function<void()> onReplayOnboarding, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<SettingsWindowModel>(std::move(services), std::move(onDone),
                                                                   std::move(onReplayOnboarding))),
      header_(new QLabel), pageArea_(new QVBoxLayout), done_(new KadroCTAButton("Done", KadroCTAStyle{true, false})) {
    setWindowTitle("Settings");
    SheetVeil::install(*this);
    setFixedSize(windowWidth, windowHeight);
    SettingsWindowStyle::apply(*this);
    SettingsWindowStyle::fillWithBackground(*this);

    auto* window = BoxLayouts::column(this, {}, 0);
    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    main->addWidget(makeSidebar());
    main->addWidget(divider(QFrame::VLine));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    header_->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    header_->setContentsMargins(20, 14, 20, 14);
    column->addWidget(header_);
    column->addWidget(divider(QFrame::HLine));
    pageArea_->setContentsMargins(0, 0, 0, 0);
    pageArea_->setSpacing(0);
    column->addLayout(pageArea_, 1);
    main->addLayout(column, 1);
    window->addLayout(main, 1);
    window->addWidget(divider(QFrame::HLine));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 12, 20, 12);
    bottom->addStretch(1);
    bottom->addWidget(done_);
    window->addLayout(bottom);
    connect(done_, &QAbstractButton::clicked, this, [this] { model_->done(); });

    escape_ = new PanelEscapeMonitor([this] { model_->requestClose(); }, this);
    // This card is built once and follows the model's saveQuestion() flag, unlike the failure
    // card, whose text is known only after a save has failed. Cancel has an empty action because
    // it neither saves nor discards.
    question_ = kadroDialog(*this, SettingsWindowModel::saveQuestionTitle, model_->saveQuestion(),
                            QString::fromUtf8(SettingsWindowModel::saveQuestionMessage),
                            {{"Save", KadroDialogButton::Role::standard, true, [this] { model_->answerSave(); }},
                             {QString::fromUtf8("Don’t Save"), KadroDialogButton::Role::destructive, false,
                              [this] { model_->answerDontSave(); }},
                             {"Cancel", KadroDialogButton::Role::cancel, false, [] {}}});
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    // The first call fills the window from the model's present state; it must come after the
    // sidebar, header and page area exist, as it uses them all.
    refresh();
}

// The cards watch flags of the model: they go first.
PanelSettingsView::~PanelSettingsView() {
    // Left to Qt, child widgets would be deleted by the base destructor, after model_ and the
    // other members are gone. Deleting a null pointer does nothing, so a page, bar or card that
    // was never built needs no check.
    delete question_;
    delete failure_.data();
    delete page_;
    delete presetBar_;
}

QWidget* PanelSettingsView::makeSidebar() {
    auto* sidebar = new QWidget;
    sidebar->setFixedWidth(sidebarWidth);
    auto* rows = BoxLayouts::column(sidebar, {6, 10, 6, 10}, 2);
    for (const auto& entry : SettingsWindowModel::sidebar()) {
        auto* row = new SettingsSidebarRow(entry.text, entry.symbol);
        // An entry without a section is an action rather than a page: it opens the manual and
        // leaves the selection alone.
        if (entry.section)
            connect(row, &QAbstractButton::clicked, this, [this, section = *entry.section] { model_->select(section); });
        else
            connect(row, &QAbstractButton::clicked, this, [this] { model_->openManual(); });
        rows->addWidget(row);
        // rows_ must keep the order of SettingsWindowModel::sidebar(), because refresh() matches
        // the two by index.
        rows_.push_back(row);
    }
    rows->addStretch(1);
    return sidebar;
}

// Matches the exact text of a row and gives null when there is none; with equal texts the first
// row wins.
SettingsSidebarRow* PanelSettingsView::sidebarRow(const QString& text) const {
    for (auto* row : rows_)
        if (row->text() == text) return row;
    return nullptr;
}

// Builds a new page without a parent; refresh() puts it in the layout, which gives it one. The
// caller must make sure the draft model exists, since several pages are built on it.
QWidget* PanelSettingsView::makePage(SettingsSection section) {
    const auto& services = model_->services();
    const auto& model = model_->model();
    switch (section) {
    case SettingsSection::categories:
        return new CategoriesPage(model);
    case SettingsSection::importOptions:
        return new DraftImportOptionsPage(model);
    case SettingsSection::shortcuts:
        return new ShortcutsPage;
    case SettingsSection::general:
        // The version text from the services wins over the panel's own when it is set.
        return new GeneralPage(model, model_->deviceList(), [this] { model_->restoreDefaults(); },
                               services.versionText.value_or(QString::fromStdString(PanelVersion::detail())));
    case SettingsSection::onboarding:
        return new OnboardingPage(model_->onReplayOnboarding());
    case SettingsSection::reportBug:
        return new HostedFormSettingsPane(QString::fromStdString(services.bugReportFormAddress));
    case SettingsSection::requestFeature:
        return new HostedFormSettingsPane(QString::fromStdString(services.featureRequestFormAddress));
    default:
        // An empty widget rather than null, because refresh() uses the result without a check.
        return new QWidget;
    }
}

void PanelSettingsView::refresh() {
    const SettingsSection section = model_->section();
    const auto& entries = SettingsWindowModel::sidebar();
    // An entry without a section never compares equal to the current one, so the manual's row is
    // never shown as selected.
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows_[i]->setSelected(entries[i].section == section);
    header_->setText(SettingsWindowModel::headerTitle(section));

    // pageSection_ starts empty, so the first refresh with a draft model builds a page. After that
    // a page is replaced only when the section changes; rebuilding on each refresh would throw
    // away the focus and any text being typed.
    if (model_->model() && pageSection_ != section) {
        delete page_;
        page_ = makePage(section);
        // Index 0 keeps the page above the preset bar, which stays in the layout when pages
        // change. The stretch gives the page the remaining height.
        pageArea_->insertWidget(0, page_, 1);
        for (auto* button : page_->findChildren<QPushButton*>())
            button->setAutoDefault(false); // Return belongs to the pages' own controls, not to the first button
        pageSection_ = section;
    }
    // Created once, then only shown or hidden, so it keeps its state across sections.
    if (model_->model() && !presetBar_) {
        presetBar_ = new PresetBar(model_->model(), model_->services().fileChooser);
        pageArea_->addWidget(presetBar_);
    }
    if (presetBar_) presetBar_->setVisible(model_->showsPresetBar());
    // Disabled while the model is finishing, so a second click cannot ask for it again.
    done_->setEnabled(!model_->isFinishing());

    // The message is put together when the card is built. failure_ empties itself when the card is
    // destroyed, so a later failure gets a new card with its own text.
    if (model_->saveFailure() && !failure_) {
        failure_ = kadroDialog(*this, SettingsWindowModel::saveFailureTitle, model_->saveFailureShown(),
                               QString::fromUtf8(SettingsWindowModel::saveFailurePrefix) +
                                   QString::fromStdString(*model_->saveFailure()) +
                                   QString::fromUtf8(SettingsWindowModel::saveFailureSuffix),
                               {{"OK", KadroDialogButton::Role::cancel, true, [this] { model_->acknowledgeSaveFailure(); }}});
    }
}

// Calls the base class directly: going through reject() or close() would only ask the model again.
void PanelSettingsView::dismiss() { QDialog::done(QDialog::Accepted); }

// Escape reaches here only when the monitor let it pass (a text being edited, a card up): nothing then.
void PanelSettingsView::reject() { escape_->take(this); }

void PanelSettingsView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    model_->appeared();
}

void PanelSettingsView::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimizing, and does not
    // count as leaving the settings.
    if (!event->spontaneous()) model_->disappeared();
}

void PanelSettingsView::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open while the model decides, for example while it asks
    // about unsaved changes.
    event->ignore();
    model_->requestClose();
}

} // namespace kadro
