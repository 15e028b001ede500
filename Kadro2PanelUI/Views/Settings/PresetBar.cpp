/*
 * Lays out two captions and a menu button and turns each menu pick into a call on the settings
 * model or a change of a presentation flag. Changes come back through two queued refreshes: one
 * retitles the button when the model changes, the other opens or closes the naming sheet to match
 * isSaving_. Export and import ask the chooser for a path, hand it to SettingsFileTransfer, and
 * raise a failure flag when the file can't be written, read or understood. The sheet, the cards
 * and the menu entries call back into this widget or watch its flags, so they must not outlive it.
 */
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SavePresetSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFileTransfer.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace kadro {
namespace {

std::optional<std::filesystem::path> chosenFile(QFileDialog& dialog) {
    dialog.setNameFilter("Kadro settings (*.kadro)");
    dialog.setDefaultSuffix(SettingsFileTransfer::extension);
    // An accepted dialog with no file selected counts as cancelled, so front() below has an
    // element to read.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

} // namespace

// The two lambdas fill exportLocation and importLocation by position. Both have the same
// signature, so swapping them would still compile and would open the wrong panel.
PresetBar::FileChooser PresetBar::FileChooser::dialogs() {
    return {[](QWidget* parent) {
                QFileDialog dialog(parent, "Export settings");
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.selectFile(SettingsFileTransfer::proposedName);
                return chosenFile(dialog);
            },
            [](QWidget* parent) {
                QFileDialog dialog(parent, "Load settings");
                dialog.setAcceptMode(QFileDialog::AcceptOpen);
                dialog.setFileMode(QFileDialog::ExistingFile);
                return chosenFile(dialog);
            }};
}

PresetBar::PresetBar(std::shared_ptr<SettingsPanelModel> model, FileChooser chooser, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), chooser_(std::move(chooser)), button_(new ChromeButton({})),
      menu_(new QMenu(this)) {
    auto* row = BoxLayouts::row(this, {20, 10, 20, 10}, 8);
    auto* first = SettingsLabel::make("Your settings save themselves.", TextStyle::caption, QFont::Medium,
                                     PanelColors::white(0.55));
    first->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(first);
    auto* second = SettingsLabel::make("An KadroPreset is a copy you can carry to another project or Mac.",
                                      TextStyle::caption, QFont::Normal, PanelColors::tertiaryInk());
    // Ignored with a minimum of 0 lets this longer caption be cut short in a narrow window, while
    // the first caption and the button keep the room they ask for.
    second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    second->setMinimumWidth(0);
    row->addWidget(second, 1);
    row->addSpacing(12);
    button_->setTrailingSymbol("chevron.down", PanelFont::of(TextStyle::caption2, QFont::DemiBold));
    button_->setToolTip("Load, save or carry these settings as a preset.");
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Rebuilding before the popup makes the entries and the check mark match the model at the
        // moment of the click.
        rebuildMenu();
        menu_->popup(button_->mapToGlobal(QPoint(0, button_->height() + 2)));
    });

    // This card is built once because its message is fixed. The export card carries a reason that
    // differs between failures, so exportToFile builds it anew.
    importDialog_ = kadroDialog(*this, importFailureTitle, importFailed_, QString(importFailureMessage),
                                {{"OK", KadroDialogButton::Role::cancel, true, [] {}}});
    modelRefresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    savingRefresh_ = std::make_unique<QueuedRefresh>(isSaving_, this, [this] { showSheet(); });
    refresh();
    rebuildMenu();
}

// The cards watch flags that are members: they go first.
PresetBar::~PresetBar() {
    delete importDialog_;
    delete exportDialog_.data();
    delete sheet_.data();
}

SavePresetSheet* PresetBar::sheet() const { return sheet_.data(); }

// The title grows and shrinks with the preset's name and its modified mark, so the layout is told
// to ask for the button's size again.
void PresetBar::refresh() {
    button_->setText(QString::fromStdString(model_->presetButtonTitle()) + "  ");
    button_->updateGeometry();
}

// Fills the menu from scratch. The load and delete parts appear only when there are presets, while
// saving, export and import are offered in either case.
void PresetBar::rebuildMenu() {
    menu_->clear();
    const auto& presets = model_->presets();
    if (!presets.empty()) {
        QAction* title = menu_->addAction("Load preset");
        title->setEnabled(false);
        title->setFont(PanelFont::of(TextStyle::caption, QFont::DemiBold));
        for (const auto& preset : presets) {
            // The lambda keeps its own copy of the name, because loading or deleting makes the
            // model replace the list that preset refers to.
            auto* entry = menu_->addAction(QString::fromStdString(preset.name),
                                           [this, name = preset.name] { model_->loadPreset(name); });
            // Only the active preset's entry becomes checkable; with no active preset no entry
            // matches and none is checked.
            if (model_->activePresetName() == preset.name) {
                entry->setCheckable(true);
                entry->setChecked(true);
            }
        }
    }
    // Only the flag changes here; savingRefresh_ then calls showSheet, which creates the sheet.
    menu_->addAction(QString::fromUtf8("Save as Preset…"), [this] { isSaving_.set(true); });
    if (!presets.empty()) {
        QMenu* deleting = menu_->addMenu("Delete Preset");
        for (const auto& preset : presets)
            deleting->addAction(QString::fromStdString(preset.name),
                                [this, name = preset.name] { model_->deletePreset(name); });
    }
    menu_->addSeparator();
    menu_->addAction(QString::fromUtf8("Export to File…"), [this] { exportToFile(); });
    menu_->addAction(QString::fromUtf8("Import from File…"), [this] { importFromFile(); });
}

// Brings the sheet in line with isSaving_. It acts only when the two disagree, so a repeated call
// neither opens a second sheet nor closes one twice.
void PresetBar::showSheet() {
    if (isSaving_.isPresented() && !sheet_) {
        sheet_ = new SavePresetSheet(
            [this](const std::string& name) {
                // The preset is saved before the flag drops, since lowering the flag is what leads
                // to the sheet being closed.
                model_->savePreset(name);
                isSaving_.set(false);
            },
            [this] { isSaving_.set(false); }, this);
        sheet_->open();
        sheet_->nameField()->setFocus();
    } else if (!isSaving_.isPresented() && sheet_) {
        sheet_->hide();
        // deleteLater keeps the object alive until control is back in the event loop. Clearing the
        // pointer at once makes sheet() answer null and lets the next save open a fresh sheet.
        sheet_->deleteLater();
        sheet_.clear();
        window()->activateWindow(); // the keys are the settings window's again
        button_->setFocus();
    }
}

void PresetBar::exportToFile() {
    // A chooser without a function is treated like a cancelled dialog: nothing is written and no
    // card appears.
    const auto chosen = chooser_.exportLocation ? chooser_.exportLocation(window()) : std::nullopt;
    if (!chosen || chosen->empty()) return;
    // The result is the reason for a failure, so an empty optional means the file was written, and
    // a successful export stays silent.
    const auto failure =
        SettingsFileTransfer::exportSettings(model_->draft(), SettingsFileTransfer::exportLocation(*chosen));
    if (!failure) return;
    // Removes the card of an earlier failure before the pointer is overwritten. On the first
    // failure the pointer is null and the delete does nothing.
    delete exportDialog_.data();
    exportDialog_ = kadroDialog(*this, exportFailureTitle, exportFailed_,
                                exportFailurePrefix + QString::fromStdString(*failure),
                                {{"OK", KadroDialogButton::Role::cancel, true, [] {}}});
    exportFailed_.set(true);
}

void PresetBar::importFromFile() {
    const auto chosen = chooser_.importLocation ? chooser_.importLocation(window()) : std::nullopt;
    if (!chosen || chosen->empty()) return;
    const auto bytes = SettingsFileTransfer::read(*chosen);
    // An unreadable file and one the model can't decode raise the same card. The model is asked
    // only when bytes were read; an empty file still counts as read.
    if (!bytes || !model_->importSettings(*bytes)) importFailed_.set(true);
}

void PresetBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(PanelColors::white(0.1), 1));
    // A pen one unit wide centred on 0.5 covers y from 0 to 1, which keeps the hairline inside the
    // bar's top edge.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

} // namespace kadro
