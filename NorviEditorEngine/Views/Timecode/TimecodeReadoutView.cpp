/*
 * Hosts one digit layer and copies a configuration into it, in one order at creation and in
 * another on update. The layer is a child widget that Qt deletes with this view, after the
 * destructor has released its driver.
 */
#include "NorviEditorEngine/Views/Timecode/TimecodeReadoutView.h"

#include <QHBoxLayout>

namespace norvi::editor {

TimecodeReadoutView::TimecodeReadoutView(const Configuration& configuration, QWidget* parent,
                                         const TimecodeDisplayEnvironment& environment)
    : QWidget(parent), layer_(new TimecodeLayerView(this, environment.clock)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(layer_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty factory leaves the layer's own default in place.
    if (environment.makeDriver) layer_->makeDriver = environment.makeDriver;
    layer_->setDigitFont(configuration.font);
    layer_->setFormat(configuration.format);
    layer_->setMinMinutesDigits(configuration.minMinutesDigits);
    layer_->setMusicalTempo(configuration.musicalTempo);
    layer_->setTextColor(configuration.color);
    layer_->setTime(configuration.time);
    layer_->setPlaying(configuration.isPlaying);
}

TimecodeReadoutView::~TimecodeReadoutView() { layer_->releaseDriver(); }

void TimecodeReadoutView::apply(const Configuration& configuration) {
    layer_->setTime(configuration.time);
    layer_->setFormat(configuration.format);
    layer_->setMinMinutesDigits(configuration.minMinutesDigits);
    layer_->setMusicalTempo(configuration.musicalTempo);
    layer_->setTextColor(configuration.color);
    layer_->setDigitFont(configuration.font);
    // Returns at once if the playing state is unchanged, so a paused view given only a new time
    // closure keeps its digits until the next render.
    layer_->setPlaying(configuration.isPlaying);
}

} // namespace norvi::editor
