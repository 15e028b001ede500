#pragma once

#include "NorviEditorEngine/Views/Track/TrackListHeaderModel.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace norvi::editor {

// The corner above the track headers: the title with the track count, the optional add button and the
// overflow menu button, over the editor surface with hairlines along its bottom and right edges.
class TrackListHeader final : public QWidget {
public:
    explicit TrackListHeader(TrackListHeaderModel model, QWidget* parent = nullptr);

    const TrackListHeaderModel& model() const noexcept { return model_; }
    QToolButton* addButton() const noexcept { return addButton_; }
    QToolButton* menuButton() const noexcept { return menuButton_; }
    QMenu* menu() const noexcept { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* iconButton(const QString& symbol, const QString& help);

    TrackListHeaderModel model_;
    QToolButton* addButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace norvi::editor
