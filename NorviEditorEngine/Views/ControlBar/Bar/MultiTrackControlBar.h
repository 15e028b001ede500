#pragma once

#include "NorviEditorEngine/Views/ControlBar/Bar/ControlBarModel.h"
#include "NorviEditorEngine/Views/QueuedRefresh.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeDisplayEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;

namespace norvi::editor {

class BarButton;
class BarMenuButton;
class BarSegmentBox;
class LogicTimecodeLCD;

// The editor's toolbar: one row of segments (markers; transport and the LCD between two spacers; snap,
// tempo and grid, zoom and the embedder's accessory) in a horizontal scroll area without bars, driving
// one engine. The visible width measured sets the compact flag. Everything shown comes from
// `ControlBarModel`; the row is rebuilt only when its set of controls changes, else its controls are
// updated in place. Main thread only.
class MultiTrackControlBar final : public QWidget {
public:
    // `accessory` (taken over) is the embedder's own controls; none: no accessory segment.
    MultiTrackControlBar(MultiTrackEngine& engine, ControlBarModel::Inputs inputs, QWidget* accessory = nullptr,
                         QWidget* parent = nullptr, const TimecodeDisplayEnvironment& environment = {});
    ~MultiTrackControlBar() override;

    const ControlBarModel& model() const noexcept { return model_; }
    ControlBarModel& model() noexcept { return model_; }
    // Reads the engine and the bindings again.
    void refresh();

    // The parts, for hosts and tests.
    QWidget* segment(BarSegment segment) const;
    // By role: "addMarker", "previousMarker", "nextMarker", "deleteMarker", "stop", "back",
    // "playPause", "forward", "loop", "snap", "detectTempo", "deleteClip".
    BarButton* button(const std::string& role) const;
    BarMenuButton* menu(BarSegment segment) const;
    QLineEdit* tempoField() const noexcept { return tempoField_; }
    QLabel* tempoCaption() const noexcept { return tempoCaption_; }
    QWidget* detectingSpinner() const noexcept { return spinner_; }
    QSlider* zoomSlider() const noexcept { return zoomSlider_; }
    QSlider* trackHeightSlider() const noexcept { return trackHeightSlider_; }
    LogicTimecodeLCD* lcd() const noexcept { return lcd_; }
    QWidget* trailingGroup() const noexcept { return trailing_; }
    QScrollArea& scrollArea() const noexcept { return *scroll_; }
    int rebuildCount() const noexcept { return rebuilds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Structure {
        std::vector<BarSegment> leading, trailing;
        bool deleteClip = false;
        bool detecting = false;
        bool caption = true;
        bool operator==(const Structure&) const = default;
    };
    Structure structure() const;
    void rebuild();
    QWidget* build(BarSegment segment);
    BarButton* addButton(BarSegmentBox& box, const std::string& role, std::function<void()> action);
    void buildMarkers(BarSegmentBox& box);
    void buildTransport(BarSegmentBox& box);
    void buildTempo(BarSegmentBox& box);
    void buildZoom(BarSegmentBox& box);
    void buildAccessory(BarSegmentBox& box);
    void applyControls();
    void noteWidth(double width);
    void stretchRow();

    ControlBarModel model_;
    TimecodeDisplayEnvironment environment_;
    QScrollArea* scroll_;
    QWidget* row_ = nullptr;
    QWidget* trailing_ = nullptr;
    QPointer<QWidget> accessory_;
    LogicTimecodeLCD* lcd_ = nullptr;
    std::map<BarSegment, QWidget*> segments_;
    std::map<std::string, BarButton*> buttons_;
    std::map<BarSegment, BarMenuButton*> menus_;
    BarMenuButton* signatureMenu_ = nullptr;
    QLineEdit* tempoField_ = nullptr;
    QLabel* tempoCaption_ = nullptr;
    QWidget* spinner_ = nullptr;
    QSlider* zoomSlider_ = nullptr;
    QSlider* trackHeightSlider_ = nullptr;
    std::optional<Structure> built_;
    int rebuilds_ = 0;
    QueuedRefresh refresh_;
};

} // namespace norvi::editor
