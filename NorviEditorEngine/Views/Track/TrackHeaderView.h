#pragma once

#include "NorviEditorEngine/Views/Components/LeftDragTracking.h"
#include "NorviEditorEngine/Views/Track/TrackHeader.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;

namespace norvi::editor {

class ChannelCountBadge;
class MuteSoloPicker;

// The widget of one track header: the category strip, the name (a field while renaming), the
// category line with its channel badge, the mute and solo picker and, in rows of 76 points and more,
// the fader with its dB field. It reorders by drag and offers the lane's context menu; everything
// goes to its `TrackHeader`.
class TrackHeaderView final : public LeftDragTracking<QWidget> {
public:
    explicit TrackHeaderView(QWidget* parent = nullptr);

    TrackHeader& header() noexcept { return header_; }
    // New inputs from the host; editing and drag state carry over.
    void setInputs(TrackHeader::Inputs inputs);
    // Told when the drag offset changes, so the host can move the header.
    std::function<void()> onOffsetChanged = [] {};

    QLabel* nameLabel() const { return nameLabel_; }
    QLineEdit* nameField() const { return nameField_; }
    QLabel* categoryLabel() const { return categoryLabel_; }
    ChannelCountBadge* badge() const { return badge_; }
    MuteSoloPicker* picker() const { return picker_; }
    QSlider* slider() const { return slider_; }
    QLineEdit* faderField() const { return faderField_; }
    QLabel* decibelLabel() const { return dbLabel_; }
    // The context menu as it would open now (the caller owns it).
    QMenu* makeContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragBegan(QMouseEvent& event) override;
    void dragMoved(QMouseEvent& event) override;
    void dragEnded(QMouseEvent& event) override;
    void dragCancelled() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The category line's ink follows the appearance of the palette the header is placed in.
    void changeEvent(QEvent* event) override;

private:
    void build();
    void refresh();
    void refreshFader();
    void showFaderDraft();
    bool isDark() const;

    TrackHeader header_;
    QBoxLayout* column_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QWidget* categoryLine_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    ChannelCountBadge* badge_ = nullptr;
    MuteSoloPicker* picker_ = nullptr;
    QWidget* faderRow_ = nullptr;
    QSlider* slider_ = nullptr;
    QLineEdit* faderField_ = nullptr;
    QLabel* dbLabel_ = nullptr;
    bool syncing_ = false;
};

} // namespace norvi::editor
