/*
 * Fills a device picker from the list and marks the model's shown choice. A pick goes to the model
 * as a uid, and `refresh` rebuilds the picker when the model or the list changes. The picker and
 * the empty-list label share one place in the row, and `refresh` shows one of the two.
 */
#include "Kadro2PanelUI/Views/Settings/AudioOutputSection.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSymbolIcon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kadro {
namespace {

QWidget* noDevicesLabel() {
    auto* box = new QWidget;
    auto* row = BoxLayouts::row(box, {}, 5);
    const QColor secondary = PanelColors::white(0.55);
    row->addWidget(new SymbolLabel("speaker.slash", 14, secondary));
    row->addWidget(SettingsLabel::make(AudioOutputSection::noDevicesText, TextStyle::body, QFont::Normal, secondary));
    return box;
}

} // namespace

AudioOutputSection::AudioOutputSection(std::shared_ptr<SettingsPanelModel> model,
                                       std::shared_ptr<AudioOutputDeviceList> list,
                                       QWidget* parent)
    : SettingsFormSection(QStringLiteral("Audio output"), parent), model_(std::move(model)), list_(std::move(list)),
      picker_(new QComboBox), noDevices_(noDevicesLabel()) {
    auto* controls = new QWidget;
    auto* stack = new QHBoxLayout(controls);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picker_);
    stack->addWidget(noDevices_);
    picker_->setAccessibleName("Preview output");
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // `activated` fires for user picks only, so rebuilding the picker in `refresh` does not send a
    // choice to the model.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        model_->selectOutputDevice(picker_->itemData(index).toString().toStdString());
    });
    addRow(new SettingsRow("Preview output", std::nullopt, controls));
    setFootnote(new SettingsFootnote(footnoteText));
    modelRefresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    listRefresh_ = std::make_unique<QueuedRefresh>(*list_, this, [this] { refresh(); });
    // Runs after both widgets have a parent: making a parentless widget visible would open it as a
    // window.
    refresh();
}

// Defined here because the header only forward-declares `QueuedRefresh`, and `unique_ptr` needs
// the full type to delete it.
AudioOutputSection::~AudioOutputSection() = default;

void AudioOutputSection::refresh() {
    const auto& devices = list_->devices();
    picker_->setVisible(!devices.empty());
    noDevices_->setVisible(devices.empty());
    const QIcon speaker = SettingsSymbolIcon::make("hifispeaker", PanelColors::white(0.85));
    picker_->clear();
    for (const auto& device : devices)
        picker_->addItem(speaker, QString::fromStdString(device.name),
                         QString::fromStdString(device.uid.value_or("")));
    const auto shown = model_->shownOutputDevice();
    const QString uid = shown && shown->uid ? QString::fromStdString(*shown->uid) : QString();
    // A device without a uid is stored with an empty one, so a search for an empty uid could
    // select it; -1 selects nothing instead. Setting -1 also undoes the selection of the first
    // entry, which Qt makes when an empty picker is filled.
    picker_->setCurrentIndex(uid.isEmpty() ? -1 : picker_->findData(uid));
}

} // namespace kadro
