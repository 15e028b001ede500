#pragma once
// A small explanation under a group of rows, in the tertiary text colour; with a confirmation, a second
// line in green: the check-mark symbol, a space and the confirmation, semibold.
#include "Kadro2PanelUI/Views/Settings/SettingsPaneItem.h"

#include <optional>

class QLabel;

namespace kadro {

class SettingsFootnote final : public SettingsPaneItem {
public:
    explicit SettingsFootnote(const QString& text, std::optional<QString> confirmation = std::nullopt,
                              QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    QWidget* confirmationLine() const { return confirmation_; } // null without a confirmation

private:
    QLabel* text_;
    QWidget* confirmation_ = nullptr;
};

} // namespace kadro
