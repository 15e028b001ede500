/*
 * Builds the page for the import switches and the track naming choice, and turns each user action
 * into an edited copy of the settings. A static table ties each switch to a member of
 * ImportSettings, so building, showing and editing share one order. An edit goes to the callback
 * and leaves settings_ as it was: the owner has to answer with show(), or the next edit starts
 * from the older value.
 */
#include "Kadro2PanelUI/Views/Settings/ImportOptionsPage.h"

#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSwitchRow.h"

#include <QComboBox>

namespace kadro {

// An entry's index in the table is also its index in switches_. The member pointer lets one lambda
// and one loop serve rows that differ only in the bool they touch.
struct ImportOptionsPage::Switch {
    const char* title;
    const char* hint;
    bool ImportSettings::*field;
    bool onlyFromAAF;
};

const std::array<ImportOptionsPage::Switch, 4>& ImportOptionsPage::switchTable() {
    static const std::array<Switch, 4> table{{
        {"Create a backup copy of the original AAF",
         "Norvi creates a copy of the original AAF during import. The backup is saved at the end of the Pro "
         "Tools session inside a folder called 'Backup'",
         &ImportSettings::createsBackup, true},
        {"Include video", "Shows the video track in the visualizer and imports it into Pro Tools.",
         &ImportSettings::showsVideoTracks, false},
        {"Highlight clips missing metadata",
         "Dims dialogue clips missing scene or take on the timeline. Off draws every clip the same; detection "
         "still runs.",
         &ImportSettings::highlightsIncompleteMetadata, true},
        {"Start each AAF at the next minute",
         "When AAFs auto-chain on the arrange screen, each one from the second onward starts at the next whole "
         "minute — an AAF ending at 00:00:56:13 chains at 00:01:00:00. Turn off to butt them end-to-end.",
         &ImportSettings::chainsToNextMinute, false},
    }};
    return table;
}

ImportOptionsPage::ImportOptionsPage(ImportSettings settings, bool isFromAAF, OnChange onChange, QWidget* parent)
    : SettingsPane(parent), settings_(std::move(settings)), onChange_(std::move(onChange)),
      renaming_(new QComboBox) {
    auto& importing = addSection(new SettingsFormSection(QStringLiteral("Import")));
    for (std::size_t i = 0; i < switchTable().size(); ++i) {
        const Switch& s = switchTable()[i];
        // The row gets its real state from show() at the end of the constructor. The lambda copies
        // the member pointer, so it does not depend on the loop's variables.
        switches_[i] = new SettingsSwitchRow(QString::fromUtf8(s.title), QString::fromUtf8(s.hint), false, true,
                                             [this, field = s.field](bool on) {
                                                 change([&](ImportSettings& edited) { edited.*field = on; });
                                             });
        importing.addRow(switches_[i]);
    }
    importing.setFootnote(
        new SettingsFootnote("The backup and the highlight apply to AAFs. Hover an option for what it does."));

    renaming_->addItem("Keep original file name", int(ImportSettings::TrackRenaming::keepOriginalNames));
    renaming_->addItem("Rename all", int(ImportSettings::TrackRenaming::renameAll));
    renaming_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes from the user's choice and not from setCurrentIndex, so show() can move the
    // picker without reporting an edit. It also comes when the current item is picked again, which
    // the comparison below drops.
    connect(renaming_, &QComboBox::activated, this, [this](int index) {
        const auto chosen = ImportSettings::TrackRenaming(renaming_->itemData(index).toInt());
        if (chosen == settings_.trackRenaming) return;
        change([&](ImportSettings& edited) { edited.trackRenaming = chosen; });
    });
    auto* renamingRow = new SettingsRow("Tracks rename", std::nullopt, renaming_);
    renamingRow->setToolTip("Kadro names the tracks it creates by category. “Rename all” also renames the "
                            "AAF's own tracks the same way (the subcategory's name when they all share one).");
    addSection(new SettingsFormSection(QStringLiteral("Naming")))
        .addRow(renamingRow)
        .setFootnote(new SettingsFootnote("“Rename all” also renames the AAF's own tracks. Pro Tools tracks are "
                                          "renamed at the end of the import."));
    show(settings_, isFromAAF);
}

void ImportOptionsPage::show(ImportSettings settings, bool isFromAAF) {
    settings_ = std::move(settings);
    for (std::size_t i = 0; i < switchTable().size(); ++i) {
        switches_[i]->setOn(settings_.*switchTable()[i].field);
        // With isFromAAF false, backup and highlight are disabled while video and next minute stay
        // usable. A disabled row still shows its stored value.
        switches_[i]->setEnabled(isFromAAF || !switchTable()[i].onlyFromAAF);
    }
    // Looked up by the stored enum value, so the items may be reordered. A value without an item
    // gives -1, which leaves the picker blank.
    renaming_->setCurrentIndex(renaming_->findData(int(settings_.trackRenaming)));
}

void ImportOptionsPage::change(const std::function<void(ImportSettings&)>& edit) {
    ImportSettings edited = settings_;
    edit(edited);
    // Without a callback the edit is dropped, as only the copy was changed.
    if (onChange_) onChange_(edited);
}

} // namespace kadro
