#pragma once
// The settings window: a dialog of 880 × 620 over the panel, modal to it, with the sidebar, the selected
// section's header and page, the preset bar under the categories and import-options pages, and "Done".
// Thin over SettingsWindowModel; Escape and the dialog's own close ask to close through the model.
#include "Kadro2PanelUI/Views/Settings/SettingsWindowModel.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kadro {

class KadroDialogModifier;
class PanelEscapeMonitor;
class PresetBar;
class QueuedRefresh;
class SettingsSidebarRow;

class PanelSettingsView final : public QDialog {
public:
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 620;
    static constexpr int sidebarWidth = 215;

    PanelSettingsView(SettingsWindowServices services, std::function<void()> onDone,
                      std::function<void()> onReplayOnboarding, QWidget* parent = nullptr);
    ~PanelSettingsView() override;

    SettingsWindowModel& windowModel() const { return *model_; }
    // The presenter's dismissal after `onDone`.
    void dismiss();

    const std::vector<SettingsSidebarRow*>& sidebarRows() const { return rows_; }
    SettingsSidebarRow* sidebarRow(const QString& text) const;
    QLabel* header() const { return header_; }
    QWidget* page() const { return page_; }
    PresetBar* presetBar() const { return presetBar_; }
    QAbstractButton* doneButton() const { return done_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeSidebar();
    QWidget* makePage(SettingsSection section);
    void refresh();

    std::unique_ptr<SettingsWindowModel> model_;
    std::vector<SettingsSidebarRow*> rows_;
    QLabel* header_;
    QVBoxLayout* pageArea_;
    QWidget* page_ = nullptr;
    std::optional<SettingsSection> pageSection_;
    PresetBar* presetBar_ = nullptr;
    QAbstractButton* done_;
    PanelEscapeMonitor* escape_;
    KadroDialogModifier* question_;
    QPointer<KadroDialogModifier> failure_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
