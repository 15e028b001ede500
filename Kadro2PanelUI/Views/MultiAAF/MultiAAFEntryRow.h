#pragma once
// One row of the arrangement list: drag handle, number, file cell, duration, editable start, link-mode
// button, frame-rate badge and delete button, and a warning line when the entry overlaps another.
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QLabel;

namespace kadro {

class AnimatedLevel;
class ElidedLabel;
class TimecodeCounterField;

class MultiAAFEntryRow final : public QWidget {
public:
    struct Actions {
        std::function<void(const QString&)> onTimecode;
        std::function<void()> onCycleLink;
        std::function<void()> onDelete;
        std::function<std::string()> dragItem; // the dragged text; called when a drag starts
    };

    static constexpr int padding = 20, lineHeight = 32, paddingY = 14, warningSpacing = 8;
    // Text of the drags of rows.
    static constexpr const char* dragMimeType = "text/plain";

    MultiAAFEntryRow(MultiAAFEntryRowModel row, Actions actions, QWidget* parent = nullptr);
    ~MultiAAFEntryRow() override;

    const MultiAAFEntryRowModel& row() const { return row_; }
    QAbstractButton& linkButton() { return *link_; }
    QAbstractButton& deleteButton() { return *delete_; }
    TimecodeCounterField& startField() { return *start_; }
    QWidget& handle() { return *handle_; }
    QLabel* warning() { return warning_; }
    bool isHovered() const { return hovered_; }
    // How far the row's hover tint has faded in (0 to 1).
    double hoverLevel() const;
    // The widths of the file and duration columns now.
    double fileWidth() const;
    double durationWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void startDrag();
    void setHovered(bool on);

    MultiAAFEntryRowModel row_;
    Actions actions_;
    QWidget* handle_ = nullptr;
    QLabel* number_ = nullptr;
    QWidget* fileCell_ = nullptr;
    QLabel* duration_ = nullptr;
    TimecodeCounterField* start_ = nullptr;
    QAbstractButton* link_ = nullptr;
    QLabel* badge_ = nullptr;
    QAbstractButton* delete_ = nullptr;
    QLabel* warning_ = nullptr;
    QPoint pressAt_;
    bool hovered_ = false;
    std::unique_ptr<AnimatedLevel> hover_;
};

} // namespace kadro
