/*
 * Builds the page in one pass over the shortcut catalogue, turning each group into a titled
 * section and each entry into a row with its key caps.
 */
#include "Kadro2PanelUI/Views/Settings/ShortcutsPage.h"

#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutKeys.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerShortcut.h"

namespace kadro {

ShortcutsPage::ShortcutsPage(QWidget* parent) : SettingsPane(parent) {
    for (const auto& group : VisualizerShortcut::catalogue()) {
        auto& section = addSection(new SettingsFormSection(QString::fromStdString(group.section)));
        for (const auto& entry : group.entries)
            section.addRow(new SettingsRow(QString::fromStdString(entry.title), std::nullopt,
                                           new ShortcutKeys(ShortcutKeys::badges(entry.keys))));
    }
    // The footnote hangs on a section without title or rows, which puts it after the last group.
    addSection(new SettingsFormSection).setFootnote(new SettingsFootnote(footnote));
    // Comes last, once the rows and the footnote are in place.
    publishWidth();
}

} // namespace kadro
