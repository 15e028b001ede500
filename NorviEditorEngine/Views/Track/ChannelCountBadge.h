#pragma once

#include <QWidget>

namespace norvi::editor {

// The mono or stereo mark of a track header: one 7-point ring, or two overlapping by 3 points.
class ChannelCountBadge final : public QWidget {
public:
    explicit ChannelCountBadge(QWidget* parent = nullptr);
    void setStereo(bool stereo);
    bool isStereo() const noexcept { return stereo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool stereo_ = false;
};

} // namespace norvi::editor
