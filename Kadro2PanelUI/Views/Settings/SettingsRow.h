#pragma once
// One line of a settings page: the title (and an optional wrapping subtitle) on the leading side, the
// control on the trailing side, at least 12 points apart.
#include "Kadro2PanelUI/Views/Settings/SettingsPaneItem.h"

#include <optional>

class QLabel;

namespace kadro {

class SettingsRow : public SettingsPaneItem {
public:
    // Takes `control` over.
    SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* control, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; } // null without a subtitle
    QWidget* control() const { return control_; }

private:
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
    QWidget* control_;
};

} // namespace kadro
