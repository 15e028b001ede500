/*
 * Builds the naming dialog and passes its outcome to two callbacks, without closing itself. Each
 * edit runs through nameChanged, which enforces the length limit and switches the Save button;
 * Return and Save both end in save, Cancel in reject. The owner has to take the sheet down after
 * either callback.
 */
#include "Kadro2PanelUI/Views/Settings/SavePresetSheet.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/SheetVeil.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kadro {

SavePresetSheet::SavePresetSheet(std::function<void(const std::string&)> onSave, std::function<void()> onCancel,
                                 QWidget* parent)
    : QDialog(parent, Qt::Sheet), onSave_(std::move(onSave)), onCancel_(std::move(onCancel)),
      name_(new QLineEdit), save_(new KadroCTAButton("Save", KadroCTAStyle{true, false})),
      cancel_(new ChromeButton("Cancel")) {
    SheetVeil::install(*this);
    setWindowTitle("Save as preset");
    SettingsWindowStyle::apply(*this);
    SettingsWindowStyle::fillWithBackground(*this);
    setFixedWidth(320);
    auto* column = BoxLayouts::column(this, {20, 20, 20, 20}, 12);
    auto* title = new QLabel("Save as preset");
    title->setFont(PanelFont::of(TextStyle::headline, QFont::DemiBold));
    column->addWidget(title);
    name_->setPlaceholderText("Preset name");
    column->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { save(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    // An empty field has emitted no textChanged yet, so this first call is what makes Save start
    // out disabled.
    nameChanged();
    name_->setFocus();
}

void SavePresetSheet::nameChanged() {
    const std::string typed = name_->text().toStdString();
    // At 41 characters the text is cut to 40 and set again. That emits textChanged, and the nested
    // call, now within the limit, updates the button.
    if (UnicodeText::characterCount(typed) > std::size_t(nameLimit)) {
        name_->setText(QString::fromStdString(std::string(UnicodeText::leadingCharacters(typed, nameLimit))));
        return; // setText comes back here
    }
    save_->setEnabled(!UnicodeText::trimmed(typed).empty());
}

// Return gets here even while the Save button is disabled, so the blank check is made again. The
// name is passed on untrimmed; SettingsPanelModel::savePreset trims it.
void SavePresetSheet::save() {
    const std::string typed = name_->text().toStdString();
    if (UnicodeText::trimmed(typed).empty()) return;
    if (onSave_) onSave_(typed);
}

// QDialog::reject is deliberately not called, so the dialog stays visible until the owner reacts
// to onCancel_.
void SavePresetSheet::reject() {
    if (onCancel_) onCancel_();
}

} // namespace kadro
