#pragma once
// The left column of the session-data step: the Import Session Data options, the template-track switch
// and the destination sample rate, in settings blocks drawn from the column's rows. Writes go through
// the step model; a change that keeps the same rows updates them in place (a field being typed in
// keeps its focus), any other rebuilds the column.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumnModel.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kadro {

class HandleSizeField;
class SettingsBlock;
class TimecodeField;

class SessionDataColumn final : public QWidget {
public:
    explicit SessionDataColumn(SessionDataViewModel& model, QWidget* parent = nullptr);

    const std::vector<SettingsBlock*>& blocks() const { return blocks_; }
    // The block of that title, or null.
    SettingsBlock* block(const QString& title) const;
    HandleSizeField* handleSizeField() const { return handleSize_; }
    TimecodeField* timecodeField() const { return timecode_; }

private:
    using Row = SessionDataColumnModel::Row;
    using Apply = std::function<void(const Row&)>;

    void refresh();
    void rebuild(const std::vector<SessionDataColumnModel::Block>& blocks);
    QWidget* rowView(const Row& row, std::vector<Apply>& applies);
    QWidget* valueRowView(const Row& row, std::vector<Apply>& applies);

    SessionDataViewModel& model_;
    std::vector<SettingsBlock*> blocks_;
    std::vector<Apply> applies_; // one per row, in order
    QStringList shape_;          // what the shown rows are, to tell an update from a rebuild
    HandleSizeField* handleSize_ = nullptr;
    TimecodeField* timecode_ = nullptr;
    QueuedRefresh refresh_;
};

} // namespace kadro
