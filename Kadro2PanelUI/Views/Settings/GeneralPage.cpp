/*
 * Assembles the page from form sections, top to bottom in the order they are added, and wires its
 * two text buttons. The contact button opens a mail address; the restore button only raises a flag
 * that the confirmation dialog watches. The restoring itself is the callback handed in, which runs
 * from the dialog's destructive button.
 */
#include "Kadro2PanelUI/Views/Settings/GeneralPage.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Settings/AudioOutputSection.h"
#include "Kadro2PanelUI/Views/Settings/PanelDiagnosticsExportButton.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"

#include <QPushButton>

#include <algorithm>

namespace kadro {
namespace {

// A flat button whose label is drawn in `colour`, like a link or a destructive command.
QPushButton* textButton(const QString& text, const QColor& colour) {
    // Made without a parent; the row it is added to places it in the page.
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // `name()` yields "#rrggbb", so any transparency in `colour` is dropped. The pressed shade is
    // 30 % brighter.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0px; text-align: left; }"
                                         "QPushButton:pressed { color: %2; }")
                              .arg(colour.name(), colour.lighter(130).name()));
    return button;
}

} // namespace

// `audio_` is built from the member `model_`, because the parameter has been moved from by then.
GeneralPage::GeneralPage(std::shared_ptr<SettingsPanelModel> model, std::shared_ptr<AudioOutputDeviceList> devices,
                         std::function<void()> onRestoreDefaults, QString versionText, QWidget* parent)
    : SettingsPane(parent), model_(std::move(model)), version_(new ElidedLabel(versionText)),
      audio_(new AudioOutputSection(model_, std::move(devices))), diagnostics_(new PanelDiagnosticsExportButton),
      contact_(textButton(SettingsLinks::supportEmail, PanelColors::accent())),
      restore_(textButton(QString::fromUtf8("Restore All Settings…"), PanelColors::alertText())) {
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The minimum is the text's width plus 4 pixels, capped at 320: a text of 90 asks for 94, one
    // of 400 asks for 320 and may be shortened.
    version_->setMinimumWidth(std::min(320, version_->fontMetrics().horizontalAdvance(versionText) + 4));
    QPalette palette = version_->palette();
    palette.setColor(QPalette::WindowText, PanelColors::white(0.55));
    version_->setPalette(palette);
    addSection(new SettingsFormSection).addRow(new SettingsRow("Version", std::nullopt, version_));
    addSection(audio_);
    addSection(new SettingsFormSection(QStringLiteral("Diagnostics")))
        .addRow(diagnostics_)
        .setFootnote(new SettingsFootnote("A record of what Kadro did. Export it as one .zip when you report a problem."));
    // The handler holds its own copy of the address and uses nothing of the page.
    connect(contact_, &QAbstractButton::clicked, this,
            [address = "mailto:" + QString(SettingsLinks::supportEmail)] { SettingsLinks::open(address.toStdString()); });
    addSection(new SettingsFormSection(QStringLiteral("Support")))
        .addRow(new SettingsRow("Contact us", std::nullopt, contact_));
    // Nothing is restored by this click; it only asks for the dialog.
    connect(restore_, &QAbstractButton::clicked, this, [this] { confirming_.set(true); });
    addSection(new SettingsFormSection(QStringLiteral("Reset")))
        .addRow(restore_)
        .setFootnote(new SettingsFootnote(resetFootnote));
    // The callback moves into the destructive button's action, so the page keeps no copy. Cancel
    // has an empty action and leaves the settings alone.
    confirmation_ = kadroDialog(*this, confirmTitle, confirming_, QString(confirmMessage),
                                {{"Restore All Settings", KadroDialogButton::Role::destructive, false,
                                  std::move(onRestoreDefaults)},
                                 {"Cancel", KadroDialogButton::Role::cancel, true, [] {}}});
    publishWidth();
}

// The card watches the flag, a member: it goes first.
GeneralPage::~GeneralPage() { delete confirmation_; }

} // namespace kadro
