#pragma once
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterCoordinator.h"

#include <QLineEdit>

namespace kadro {

// The panel's small editable timecode box: focusing selects all, typed digits shift in from the right,
// Return or leaving the box ends editing (one commit at most), and the box then shows the owner's value.
// Outlined in the accent colour while editing.
class TimecodeCounterField final : public QLineEdit {
public:
    static constexpr int boxHeight = 30;
    static constexpr int minimumWidth = 96;
    static constexpr int maximumWidth = 124;

    TimecodeCounterField(const QString& value, TimecodeCounterCoordinator::Commit onCommit, QWidget* parent = nullptr);

    const TimecodeCounterCoordinator& coordinator() const { return coordinator_; }
    // The owner's value; shown at once unless the user is typing.
    void setValue(const QString& value);
    QColor outlineColour() const;

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reformat();
    void endEditing();

    TimecodeCounterCoordinator coordinator_;
    QueuedRefresh refresh_;
};

} // namespace kadro
