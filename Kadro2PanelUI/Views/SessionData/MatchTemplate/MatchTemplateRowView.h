#pragma once
// One line of the track-matching list: the analysed track's colour and name, an arrow, and the
// template-track picker. Plain, Command- and Shift-clicks select through the step model; the context
// menu assigns a destination to the row or the selection it belongs to.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QWidget>

class QMenu;

namespace kadro {

class ElidedLine;
class TemplateTrackPicker;

class MatchTemplateRowView final : public norvi::editor::HoverTracking<QWidget> {
public:
    using Row = MatchTemplateRows::Row;
    static constexpr std::uint32_t uncolouredDot = 0xFF888888u;

    MatchTemplateRowView(SessionDataViewModel& model, Row row, QWidget* parent = nullptr);

    // Shows the row's new state (name, colour, destination, selection).
    void setRow(Row row);
    const Row& row() const { return row_; }
    bool isSelected() const;
    TemplateTrackPicker* picker() const { return picker_; }
    // A new context menu: the title line, "New Track", then the loaded template tracks.
    QMenu* assignMenu(QWidget* parent);
    // The kind of a click with these keys held: Shift extends, Command (Control here) toggles.
    static MatchTemplateRows::ClickKind clickKind(Qt::KeyboardModifiers modifiers);
    // "Assign 1 track to:", "Assign 3 tracks to:".
    static QString assignTitle(std::size_t count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hoverChanged() override;

private:
    class Dot;

    SessionDataViewModel& model_;
    Row row_;
    Dot* dot_;
    ElidedLine* name_;
    TemplateTrackPicker* picker_;
    AnimatedLevel hover_;
};

} // namespace kadro
