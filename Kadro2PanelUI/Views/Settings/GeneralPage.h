/*
 * Declares a page whose widgets are all built in the constructor and then kept for its lifetime,
 * with getters that hand out the same pointers. The confirmation's state lives in a flag member
 * that the dialog watches, which ties the order of destruction to the order of use.
 */
#pragma once
// The general page: the panel's version, the preview output, the diagnostics export, the support contact
// and the restoring of all settings after a confirmation. Changes no setting itself.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;

namespace kadro {

class AudioOutputDeviceList;
class AudioOutputSection;
class KadroDialogModifier;
class PanelDiagnosticsExportButton;
class SettingsPanelModel;

class GeneralPage final : public SettingsPane {
public:
    static constexpr const char* resetFootnote =
        "Restores the categories, subcategories, colours, naming and import options. The supplied template is "
        "put back in force; your audio output, presets and account are kept.";
    static constexpr const char* confirmTitle = "Restore all settings?";
    static constexpr const char* confirmMessage =
        "The categories, subcategories, colours, naming and import options return to their defaults.";

    // `onRestoreDefaults` runs only once the user has confirmed; `versionText` is shown as given.
    GeneralPage(std::shared_ptr<SettingsPanelModel> model, std::shared_ptr<AudioOutputDeviceList> devices,
                std::function<void()> onRestoreDefaults, QString versionText, QWidget* parent = nullptr);
    ~GeneralPage() override;

    QLabel* version() const { return version_; }
    AudioOutputSection* audioOutput() const { return audio_; }
    PanelDiagnosticsExportButton* diagnostics() const { return diagnostics_; }
    QAbstractButton* contact() const { return contact_; }
    QAbstractButton* restore() const { return restore_; }
    bool isConfirmingRestore() const { return confirming_.isPresented(); }

private:
    // Must stay declared before `audio_`, whose initialiser reads it; members are initialised in
    // declaration order.
    std::shared_ptr<SettingsPanelModel> model_;
    // Destroyed before the base class deletes the child widgets, hence the explicit delete of
    // `confirmation_` in the destructor.
    PresentationFlag confirming_;
    QLabel* version_;
    AudioOutputSection* audio_;
    PanelDiagnosticsExportButton* diagnostics_;
    QAbstractButton* contact_;
    QAbstractButton* restore_;
    KadroDialogModifier* confirmation_;
};

} // namespace kadro
