#pragma once
// The header's two pills: the selector and grabber tools, and the seven transport buttons (return to
// start, previous clip, back 10 s, play or pause, forward 10 s, next clip, loop). Without a project the
// whole row is disabled. A play whose sound output did not start is said beside them. Redrawn one queued
// step after every change of the transport or the tools.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/TransportButton.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <vector>

namespace kadro {

class TransportControls final : public QWidget {
public:
    static constexpr int toolCount = 2, transportCount = 7;

    TransportControls(TransportController& transport, TimelineInteraction& interaction, bool hasProject,
                      QWidget* parent = nullptr);

    void setHasProject(bool hasProject);
    bool hasProject() const { return hasProject_; }
    // What the buttons show, left to right.
    std::array<TransportButton::Item, toolCount> toolItems() const;
    std::array<TransportButton::Item, transportCount> transportItems() const;
    TransportButton& toolButton(int index) const { return *tools_[std::size_t(index)]; }
    TransportButton& transportButton(int index) const { return *buttons_[std::size_t(index)]; }
    QLabel* failureLine() const { return failure_; }
    void refresh();

private:
    QWidget* pill(const std::vector<TransportButton*>& buttons);
    void clicked(int index);

    TransportController& transport_;
    TimelineInteraction& interaction_;
    bool hasProject_;
    std::vector<TransportButton*> tools_, buttons_;
    std::vector<QWidget*> pills_;
    QLabel* failure_;
    QueuedRefresh transportRefresh_, toolRefresh_;
};

} // namespace kadro
