#pragma once
// The playhead as session timecode in a large monospaced readout on the panel surface; redrawn one
// queued step after every change the transport publishes.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"

#include <QWidget>

#include <string>

namespace kadro {

class TimecodeReadout final : public QWidget {
public:
    TimecodeReadout(TransportController& transport, std::string startTimecode, double frameRate,
                    QWidget* parent = nullptr);

    void setStart(std::string startTimecode, double frameRate);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    TransportController& transport_;
    std::string startTimecode_;
    double frameRate_;
    QString shown_;
    QueuedRefresh refresh_;
};

} // namespace kadro
