#pragma once
// The start screen: the import card and the organise card side by side on a wide panel (with a title
// and the recent AAFs) or one above the other when compact; every choice goes to the start view model.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionObserving.h"
#include "Kadro2PanelUI/Views/Start/StartLayout.h"
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"

#include "KadroShared/Core/Managers/RecentAAFsManaging.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kadro {

class ImportAAFPanel;
class RecentAAFsSection;
class ZedizovePanel;

class StartView final : public QWidget {
public:
    enum class PickerPurpose { aafs, proToolsSession };
    using Now = std::function<Date()>;
    // Points between the wrapped lines of the wide layout's subtitle.
    static constexpr int subtitleLineSpacing = 3;

    StartView(StartViewModel& viewModel, ProToolsSessionObserving& sessions, RecentAAFsManaging& recents,
              QWidget* parent = nullptr, Now now = Date::now);
    ~StartView() override;

    // Opens the file chooser for `purpose`.
    void present(PickerPurpose purpose);
    PickerPurpose pickerPurpose() const { return pickerPurpose_; }
    bool isPickerPresented() const;
    QFileDialog* picker() const { return picker_; }

    bool isWide() const { return layout_.isWide(); }
    // How the latest width changed the layout.
    StartLayout::Switch lastSwitch() const { return lastSwitch_; }
    bool showsTitle() const;
    bool showsRecents() const;
    ImportAAFPanel& importPanel() const { return *importPanel_; }
    ZedizovePanel& zedizovePanel() const { return *zedizovePanel_; }
    RecentAAFsSection& recentsSection() const { return *recentsSection_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeTitleBlock();
    void classify();
    void applyLayout();
    void refreshSession();
    void refreshRecents();
    void pick(PickerPurpose purpose, const QStringList& files);

    StartViewModel& viewModel_;
    ProToolsSessionObserving& sessions_;
    RecentAAFsManaging& recents_;
    Now now_;
    StartLayout layout_;
    StartLayout::Switch lastSwitch_ = StartLayout::Switch::none;
    PickerPurpose pickerPurpose_ = PickerPurpose::aafs;
    QPointer<QFileDialog> picker_;

    QVBoxLayout* column_;
    QWidget* titleBlock_;
    QWidget* cardsBlock_;
    QBoxLayout* cards_;
    QWidget* rule_;
    ImportAAFPanel* importPanel_;
    ZedizovePanel* zedizovePanel_;
    QWidget* recentsSpacer_;
    RecentAAFsSection* recentsSection_;
    QueuedRefresh sessionRefresh_;
    QueuedRefresh recentsRefresh_;
};

} // namespace kadro
