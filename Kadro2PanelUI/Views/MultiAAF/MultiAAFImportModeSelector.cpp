/*
 * Lets the user switch between the two import modes and explains the current one below the switch.
 * The mode lives outside this widget: it is read through a getter and changed through onSelect.
 * The help text is a copy of that state, so it follows a change only when refresh() runs.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFImportModeSelector.h"

#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchView.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFBannerTexts.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

namespace look = multi_aaf_look;

MultiAAFImportModeSelector::MultiAAFImportModeSelector(std::function<MultiAAFImportMode()> mode,
                                                       std::function<void(MultiAAFImportMode)> onSelect, QWidget* parent)
    : QWidget(parent), mode_(std::move(mode)) {
    // The binding gets a copy of mode_, so the switch and the help text ask the same source. The
    // parameter itself is already moved from.
    switch_ = ModeSwitch::over<MultiAAFImportMode>(
        {MultiAAFImportMode::consolidated, MultiAAFImportMode::preserved},
        [](const MultiAAFImportMode& m) { return QString::fromStdString(MultiAAFBannerTexts::modeTitle(m)); },
        Binding<MultiAAFImportMode>{mode_, std::move(onSelect)});
    auto* caption = new QLabel("IMPORT MODE", this);
    caption->setFont(look::font(TextStyle::caption, QFont::Medium, 1.95));
    look::colour(*caption, look::tertiary());
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    row->addWidget(caption);
    switchView_ = new ModeSwitchView(*switch_, this);
    row->addWidget(switchView_);
    row->addStretch(1);
    help_ = new QLabel(this);
    help_->setWordWrap(true);
    help_->setFont(look::font(TextStyle::subheadline));
    look::colour(*help_, look::secondary());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(help_);
    // Comes last because it writes to help_, which must exist by then.
    refresh();
}

MultiAAFImportModeSelector::~MultiAAFImportModeSelector() {
    // The view was built on *switch_. Left to the QWidget base, it would be deleted only after
    // this class's members are gone, so it goes first, while the switch still exists.
    delete switchView_;
}

QString MultiAAFImportModeSelector::helpText() const { return help_->text(); }

void MultiAAFImportModeSelector::refresh() {
    help_->setText(QString::fromStdString(MultiAAFBannerTexts::modeHelp(mode_())));
    update();
}

} // namespace kadro
