#pragma once
// The import options that are not about categories: four switches and the track-renaming choice. Shows
// the settings it is given and reports each change as a whole new value; keeps no state of its own.
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

#include "KadroShared/Models/Settings/ImportSettings.h"

#include <array>
#include <functional>

class QComboBox;

namespace kadro {

class SettingsSwitchRow;

class ImportOptionsPage : public SettingsPane {
public:
    using OnChange = std::function<void(const ImportSettings&)>;

    ImportOptionsPage(ImportSettings settings, bool isFromAAF, OnChange onChange, QWidget* parent = nullptr);

    // Shows another value (the rows stay; their switches and enabling follow).
    void show(ImportSettings settings, bool isFromAAF);
    using SettingsPane::show;

    // Backup, video, highlight, next minute.
    const std::array<SettingsSwitchRow*, 4>& switches() const { return switches_; }
    QComboBox* renamingPicker() const { return renaming_; }

private:
    struct Switch;
    static const std::array<Switch, 4>& switchTable();
    void change(const std::function<void(ImportSettings&)>& edit);

    ImportSettings settings_;
    OnChange onChange_;
    std::array<SettingsSwitchRow*, 4> switches_{};
    QComboBox* renaming_;
};

} // namespace kadro
