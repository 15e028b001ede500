/*
 * Builds the page's three sections once and then keeps them in step with the settings model
 * through `refresh`. User picks and button presses go to the model, either as an edited copy of
 * its draft or as a call to one of its actions, and the page shows the outcome on the next
 * refresh. Template errors have a second path: `errorShown_` tracks whether the dialog is open,
 * and its own watcher clears the model's error once the dialog has closed.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoriesPage.h"

#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/co_spawn.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <filesystem>

namespace kadro {
namespace {

// A button of the system's default look: the label on a faint rounded plate.
PlateButton* templateRowButton(const QString& text) {
    auto* button = new PlateButton(text, [](bool enabled, bool pressed) {
        PlateLook look;
        look.fill = PanelInk::white(pressed ? 0.2 : 0.12);
        look.cornerRadius = 6;
        look.horizontalPadding = 10;
        look.minimumHeight = 24;
        look.opacity = enabled ? 1 : 0.5;
        return look;
    });
    button->setFont(PanelFont::of(TextStyle::body));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// Cuts out matches from left to right. The search resumes at the cut, so text that joins across it
// is not matched again: "a.p.ptxtx" without ".ptx" becomes "a.ptx". `what` must not be empty, or
// the loop would never end.
void eraseEvery(std::string& text, const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

} // namespace

CategoriesPage::CategoriesPage(std::shared_ptr<SettingsPanelModel> model, QWidget* parent)
    : SettingsPane(parent), model_(std::move(model)) {
    templateSection_ = &addSection(new SettingsFormSection(QStringLiteral("Session template")));
    templateSection_->addRow(new SettingsRow("Pro Tools session template", std::nullopt, makeTemplateControl()));
    // Also records the message in `shownDownloadMessage_`, so the first `refresh` does not build
    // the same footnote again.
    showFootnote();

    table_ = new CategoryTable(model_, [this] { chooseTemplate(); });
    addSection(new SettingsFormSection(QStringLiteral("Categories"))).addBareRow(table_);

    naming_ = makePicker("Naming style", {{"Title Casing", int(ImportSettings::NamingStyle::titleCasing)},
                                          {"UPPERCASE", int(ImportSettings::NamingStyle::uppercase)},
                                          {"Capitalize", int(ImportSettings::NamingStyle::capitalize)},
                                          {"lowercase", int(ImportSettings::NamingStyle::lowercase)}});
    connect(naming_, &QComboBox::activated, this, [this](int index) {
        // Edits a copy of the whole draft so that the other settings keep their values.
        // `activated` does not fire for the `setCurrentIndex` calls in `refresh`, so showing the
        // draft does not write to it.
        ImportSettings edited = model_->draft();
        edited.namingStyle = ImportSettings::NamingStyle(naming_->itemData(index).toInt());
        model_->setDraft(edited);
    });
    colors_ = makePicker("Color style", {{"Default", int(ImportSettings::ColorStyle::proToolsDefault)},
                                         {"Color Palette", int(ImportSettings::ColorStyle::colorPalette)},
                                         {"None", int(ImportSettings::ColorStyle::none)}});
    connect(colors_, &QComboBox::activated, this, [this](int index) {
        ImportSettings edited = model_->draft();
        edited.colorStyle = ImportSettings::ColorStyle(colors_->itemData(index).toInt());
        model_->setDraft(edited);
    });
    addSection(new SettingsFormSection(QStringLiteral("Visual settings")))
        .addRow(new SettingsRow("Naming style", std::nullopt, naming_))
        .addRow(new SettingsRow("Color style", std::nullopt, colors_));

    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    // Clears the error however the dialog was closed; left in the model, it would open the dialog
    // again at the next refresh. The second check skips the call when the OK button has already
    // cleared it.
    errorRefresh_ = std::make_unique<QueuedRefresh>(errorShown_, this, [this] {
        if (!errorShown_.isPresented() && model_->templateError()) model_->clearTemplateError();
    });
    // Comes last because it uses the template controls, both pickers and the footnote state set up
    // above.
    refresh();
}

// The card watches the flag, a member: it goes first.
CategoriesPage::~CategoriesPage() { delete errorDialog_.data(); }

std::string CategoriesPage::templateDisplayName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // The longer suffix goes first: taking ".ptx" out of "Mix.ptxt" would leave "Mixt".
    // "Mix.ptx.ptxt" loses both and becomes "Mix".
    eraseEvery(name, ".ptxt");
    eraseEvery(name, ".ptx");
    return name;
}

// Puts all four parts of the control side by side in one line; `refresh` then shows or hides each
// to suit the model.
QWidget* CategoriesPage::makeTemplateControl() {
    auto* control = new QWidget;
    auto* line = BoxLayouts::row(control, {}, 8);

    auto* factory = templateRowButton(QString::fromStdString(model_->factoryTemplateName()));
    factory->setTrailingSymbol("arrow.down.to.line", PanelFont::of(TextStyle::body));
    factory->setToolTip("Copy the supplied Kadro template to Downloads so you can edit it.");
    connect(factory, &QAbstractButton::clicked, this, [this] { model_->downloadDefaultTemplate(); });
    factory_ = factory;
    line->addWidget(factory_);

    templateName_ = new QLabel;
    templateName_->setFixedWidth(templateNameWidth);
    templateName_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = templateName_->palette();
    p.setColor(QPalette::WindowText, PanelColors::white(0.55));
    templateName_->setPalette(p);
    line->addWidget(templateName_);

    reading_ = new QWidget;
    auto* readingLine = BoxLayouts::row(reading_, {}, 6);
    readingLine->addWidget(new ActivitySpinner(12));
    auto* readingText = new QLabel(QString::fromUtf8("Reading session\u2026"));
    readingText->setPalette(p);
    readingLine->addWidget(readingText);
    line->addWidget(reading_);

    auto* use = templateRowButton("Use current session as template");
    use->setLeadingSymbol("waveform", PanelFont::of(TextStyle::body));
    use->setToolTip("Save the session already open in Pro Tools as the template.");
    connect(use, &QAbstractButton::clicked, this, [this] { chooseTemplate(); });
    useCurrent_ = use;
    line->addWidget(useCurrent_);
    return control;
}

// The enum value travels as item data and is found again with `findData`, so the order and wording
// of the entries can change without affecting what is stored.
QComboBox* CategoriesPage::makePicker(const QString& label, const std::vector<std::pair<QString, int>>& entries) {
    auto* picker = new QComboBox;
    picker->setAccessibleName(label);
    for (const auto& [text, value] : entries)
        picker->addItem(text, value);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return picker;
}

// The load holds the model, not the page, which may be gone when it ends.
void CategoriesPage::chooseTemplate() {
    auto model = model_;
    // The handler touches no widget and only logs a failure; the page learns of progress and
    // errors from the model in `refresh`.
    asio::co_spawn(MainExecutor::get(), model->loadTemplate(""), [model](std::exception_ptr error) {
        if (error) logTaskFailure("template load", error);
    });
}

void CategoriesPage::refresh() {
    const bool isDefault = model_->isDefaultTemplate();
    factory_->setVisible(isDefault);
    const auto& path = model_->templatePath();
    // With a template that is not the default but has no path, both the factory button and the
    // name stay hidden.
    templateName_->setVisible(!isDefault && path.has_value());
    if (path) {
        const QString name = QString::fromStdString(templateDisplayName(*path));
        // A name wider than 130 pixels loses its middle, so its start and end stay readable; the
        // tooltip carries it in full.
        templateName_->setText(templateName_->fontMetrics().elidedText(name, Qt::ElideMiddle, templateNameWidth));
        templateName_->setToolTip(name);
    }
    reading_->setVisible(model_->isOpeningTemplate());
    useCurrent_->setVisible(!model_->isOpeningTemplate());
    // Compared with the last message shown, so the footnote is replaced only when the message has
    // changed.
    if (model_->templateDownloadMessage() != shownDownloadMessage_) showFootnote();
    naming_->setCurrentIndex(naming_->findData(int(model_->draft().namingStyle)));
    colors_->setCurrentIndex(colors_->findData(int(model_->draft().colorStyle)));
    showTemplateError();
}

void CategoriesPage::showFootnote() {
    shownDownloadMessage_ = model_->templateDownloadMessage();
    // The confirmation goes in through the footnote's constructor, so a new message means
    // replacing the widget.
    delete templateSection_->footnote();
    std::optional<QString> confirmation;
    if (shownDownloadMessage_) confirmation = QString::fromStdString(*shownDownloadMessage_);
    templateSection_->setFootnote(new SettingsFootnote(footnoteText, confirmation));
    publishWidth();
}

void CategoriesPage::showTemplateError() {
    const auto& error = model_->templateError();
    // Several refreshes can see the same error while the dialog is open; the flag keeps it to one
    // dialog.
    if (!error || errorShown_.isPresented()) return;
    // The last dialog may still exist or be gone already; in the latter case the `QPointer` is
    // null, and deleting null does nothing.
    delete errorDialog_.data();
    errorShown_.set(true);
    shownError_ = QString::fromStdString(*error);
    errorDialog_ = kadroDialog(*this, "Template", errorShown_, shownError_,
                               {{"OK", KadroDialogButton::Role::cancel, true, [this] { model_->clearTemplateError(); }}});
}

} // namespace kadro
