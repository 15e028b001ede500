#pragma once

#include "KadroShared/Core/Async/Clock.h"
#include "NorviEditorEngine/Core/Protocols/PlayheadDriving.h"
#include "NorviEditorEngine/Views/Timecode/DigitColumn.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeCells.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

namespace norvi::editor {

// A running time as a row of fixed-width digit cells in three groups (Timecode cells). While playing, a
// display tick source calls it every frame; it renders at most `maxRefreshHz` times a second, reads
// the time from its closure and touches only the cells whose digit changed. The left and middle groups
// roll their digits; the fastest group (fraction or ticks) switches at once. A change in a group's
// number of digits rebuilds the cells. Main thread only.
class TimecodeLayerView final : public QWidget {
public:
    using DriverFactory = std::function<std::unique_ptr<PlayheadDriving>(QWidget*, float preferredFPS)>;

    // `clock` times the throttle and the rolls: the continuous clock unless given.
    explicit TimecodeLayerView(QWidget* parent = nullptr, std::shared_ptr<kadro::Clock> clock = nullptr);
    ~TimecodeLayerView() override;

    // Read at the next render; replacing it draws nothing.
    void setTime(std::function<double()> time) { time_ = std::move(time); }
    // These rebuild and render without animation when the value differs.
    void setFormat(TimecodeFormat format);
    void setMinMinutesDigits(int digits);
    void setMusicalTempo(std::optional<Tempo> tempo);
    void setDigitFont(const QFont& font);
    // Recolours the shown digits and separators without a rebuild; rolling-out digits keep theirs.
    void setTextColor(const QColor& color);
    double maxRefreshHz = 120;
    // Makes the tick source on the first start; the display driver of the screen unless replaced.
    DriverFactory makeDriver;

    const TimecodeCells::Configuration& configuration() const noexcept { return configuration_; }
    const QFont& digitFont() const noexcept { return font_; }
    const QColor& textColor() const noexcept { return color_; }

    // Starts the tick source while shown in a window; stopping renders the final time once.
    void setPlaying(bool playing);
    bool isPlaying() const noexcept { return playing_; }
    PlayheadDriving* driver() const noexcept { return driver_.get(); }
    // Stops and releases the tick source.
    void releaseDriver();

    // The cells and what they show.
    const std::vector<DigitColumn>& leftColumns() const noexcept { return left_; }
    const std::vector<DigitColumn>& midColumns() const noexcept { return middle_; }
    const std::vector<DigitColumn>& rightColumns() const noexcept { return right_; }
    // The digits and separators shown, "0:05.25".
    std::string shownText() const;
    // How many cells (left, then middle) are rolling now.
    std::size_t rollingCells() const;
    QSizeF glyphSize() const noexcept { return glyph_; }
    int rebuildCount() const noexcept { return rebuilds_; }
    int renderCount() const noexcept { return renders_; }
    int colourPasses() const noexcept { return colourPasses_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    void render(bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double now() const;
    void rebuild();
    void measureGlyphs();
    void startTicking();
    void tick();
    void paintCell(QPainter& painter, const DigitColumn& cell, double x, double at) const;

    std::shared_ptr<kadro::Clock> clock_;
    std::function<double()> time_ = [] { return 0.0; };
    TimecodeCells::Configuration configuration_;
    QColor color_;
    QFont font_;
    std::unique_ptr<PlayheadDriving> driver_;
    bool playing_ = false;
    double lastRender_ = 0;
    std::vector<DigitColumn> left_, middle_, right_;
    QSizeF glyph_;
    double sepLeftWidth_ = 0, sepRightWidth_ = 0;
    int rebuilds_ = 0, renders_ = 0, colourPasses_ = 0;
};

} // namespace norvi::editor
