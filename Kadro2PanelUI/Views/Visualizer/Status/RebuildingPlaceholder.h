#pragma once
// What the timeline area shows while the lanes load anew: a spinner and "Loading waveforms…" centred
// on the screen's grey.
#include <QWidget>

namespace kadro {

class RebuildingPlaceholder final : public QWidget {
public:
    static constexpr const char* text = "Loading waveforms…";

    explicit RebuildingPlaceholder(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadro
