#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace norvi::editor {

// The timeline's background structure over the lanes' viewport, transparent to the mouse. The
// `backdrop` tints the lane area and draws a hairline under every row; `gridOverClips` draws the
// vertical time grid (seconds, or bars, beats and subdivisions). It does not scroll: the host pushes
// the scroll position as content offsets. Lines and rows are recomputed only when their inputs change.
class GridlineView final : public QWidget {
public:
    enum class Role { backdrop, gridOverClips };
    struct GridLine {
        double x = 0; // view coordinates
        EditorInk::GridRung rung = EditorInk::GridRung::bar;
        bool operator==(const GridLine&) const = default;
    };

    explicit GridlineView(QWidget* parent = nullptr);

    Role role() const noexcept { return role_; }
    double rowHeight() const noexcept { return rowHeight_; }
    double contentOffsetX() const noexcept { return contentOffsetX_; }
    double contentOffsetY() const noexcept { return contentOffsetY_; }
    double pointsPerSecond() const noexcept { return pointsPerSecond_; }
    void setRole(Role role);
    void setPointsPerSecond(double value);
    void setContentOffsetX(double value);
    void setContentOffsetY(double value);
    void setRowHeight(double value);
    void setSnapInterval(double value);
    void setGridMode(MultiTrackEngine::GridMode mode);
    void setTempo(const Tempo& tempo);
    void setGridDivision(GridDivision division);

    // What the next paint draws: the vertical lines, and the y of each row hairline.
    const std::vector<GridLine>& lines();
    const std::vector<double>& rowLines();
    // Counts changes of what the lines and rows are, scrolls aside.
    std::uint64_t inputsVersion() const noexcept { return inputsVersion_; }
    bool showsBackground() const { return role_ == Role::backdrop && rowHeight_ > 0 && height() >= 1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class T> void store(T& field, const T& value, bool& dirty);
    void markBands();
    void markLines();
    void noteSize();
    void layoutRows();
    void layoutVerticalLines();
    void appendSecondsGrid();
    void appendMusicalSubGrid();
    void appendMusicalBars();
    // Lines every `step` points from content time 0 across the visible width, for which `keep` holds.
    template <class Keep> void appendEvery(double step, EditorInk::GridRung rung, Keep keep);
    template <class Rung> void appendEveryRung(double step, Rung rungOf);
    double denseLimit() const;

    Role role_ = Role::backdrop;
    double pointsPerSecond_ = 100;
    double contentOffsetX_ = 0;
    double contentOffsetY_ = 0;
    double rowHeight_ = 96;
    double snapInterval_ = 0;
    MultiTrackEngine::GridMode gridMode_ = MultiTrackEngine::GridMode::seconds;
    Tempo tempo_;
    GridDivision gridDivision_ = GridDivision::note(4);
    bool bandsDirty_ = true;
    bool linesDirty_ = true;
    std::uint64_t inputsVersion_ = 0;
    QSize laidOutSize_; // hidden widgets get no resize events
    std::vector<double> rows_;
    std::vector<GridLine> lines_;
};

} // namespace norvi::editor
