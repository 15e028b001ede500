#pragma once
// The arrangement screen's logic, apart from its widgets: what Next does and when it may, the row drag
// and its gap line, edits written back to the model, added files, and the unreadable notice cleared
// 4 s after it appears (on the injected clock). Main thread only.
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFArrangeScreen final : public ObservableObject {
public:
    using OnNext = std::function<void(const MultiAAFArrangePlan&)>;

    static constexpr double rowHeight = 60; // of the drop arithmetic, whatever the row's real height
    static constexpr std::chrono::seconds noticeLife{4};

    MultiAAFArrangeScreen(std::shared_ptr<MultiAAFArrangeModel> model, std::shared_ptr<Clock> clock,
                          std::function<void()> onPrevious, OnNext onNext);
    ~MultiAAFArrangeScreen() override;

    MultiAAFArrangeModel& model() const { return *model_; }

    bool isNextEnabled() const;
    void next() const;
    void previous() const;

    // Adds the chosen files in a task of its own; a failed or cancelled choice passes none.
    void addFiles(MultiAAFArrangeModel::Paths urls);
    void deleteEntry(const Uuid& id);
    void chooseImportMode(MultiAAFImportMode mode);
    void chooseFrameRate(double rate);

    // Row drag: a drag starts on a row's handle and carries the id's text; drops on a row reorder.
    std::string dragStarted(const Uuid& id);
    const std::optional<Uuid>& draggedID() const { return draggedID_; }
    const std::optional<std::int64_t>& dropGap() const { return dropGap_; }
    bool acceptsDrop() const { return draggedID_.has_value(); }
    // `y` in the row's own space; `entries` as they were when the row was built.
    void dropUpdated(std::int64_t index, double y);
    void dropExited(std::int64_t index);
    bool performDrop(std::int64_t index, double y, const std::vector<MultiAAFArrangeEntry>& entries);
    bool showsGapLine(std::int64_t gap) const { return draggedID_ && dropGap_ == gap; }

    // The notice the timer is running for; the timer restarts only when the text changes.
    const std::optional<std::string>& timedNotice() const { return timedNotice_; }

private:
    static std::int64_t gapAt(std::int64_t index, double y) { return y < rowHeight * 0.5 ? index : index + 1; }
    void setDrag(std::optional<Uuid> id, std::optional<std::int64_t> gap);
    void syncNoticeTimer();

    std::shared_ptr<MultiAAFArrangeModel> model_;
    std::shared_ptr<Clock> clock_;
    std::function<void()> onPrevious_;
    OnNext onNext_;
    ObservableObject::Token token_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<Uuid> draggedID_;
    std::optional<std::int64_t> dropGap_;
    std::optional<std::string> timedNotice_;
    TaskHandle noticeTimer_;
};

} // namespace kadro
