/*
 * Builds a single row whose button runs the replay action handed to the constructor; the page
 * itself knows nothing of what the action does.
 */
#include "Kadro2PanelUI/Views/Settings/OnboardingPage.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"

namespace kadro {

OnboardingPage::OnboardingPage(std::function<void()> onReplay, QWidget* parent) : SettingsPane(parent) {
    auto* button = new ChromeButton(QString::fromUtf8("Replay…"));
    button->setLeadingSymbol("arrow.counterclockwise", PanelFont::of(TextStyle::body));
    // The action lives in the connection, so it stays callable as long as the button and page do.
    // The check allows an empty action: calling an empty std::function would throw.
    connect(button, &QAbstractButton::clicked, this, [onReplay = std::move(onReplay)] {
        if (onReplay) onReplay();
    });
    replay_ = button;
    addSection(new SettingsFormSection)
        .addRow(new SettingsRow("Replay the onboarding", std::nullopt, button))
        .setFootnote(new SettingsFootnote(
            "Shows the welcome tour again in the main window. Your projects and settings are not changed."));
    publishWidth();
}

} // namespace kadro
