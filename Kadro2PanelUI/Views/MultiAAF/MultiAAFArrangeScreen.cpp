/*
 * Turns clicks, row drags and file choices into edits of the shared model, and takes the
 * unreadable notice down after its time. The model's changes are passed on to this object's own
 * observers, so a view watches the screen alone. A drag lives here, not in the model: it starts
 * with the dragged id, moves the gap as rows report the pointer, and reaches the model's
 * arrangement when the drop succeeds.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeScreen.h"

#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/post.hpp>

#include <algorithm>

namespace kadro {
namespace {

// Sleeps out the notice's life, or until cancelled, then clears the notice if it is still `text`.
asio::awaitable<void> expireNotice(std::shared_ptr<MultiAAFArrangeModel> model, std::shared_ptr<Clock> clock,
                                   std::string text) {
    co_await clock->sleep(MultiAAFArrangeScreen::noticeLife);
    if (model->unreadableNotice() == text) model->setUnreadableNotice(std::nullopt);
}

} // namespace

MultiAAFArrangeScreen::MultiAAFArrangeScreen(std::shared_ptr<MultiAAFArrangeModel> model, std::shared_ptr<Clock> clock,
                                             std::function<void()> onPrevious, OnNext onNext)
    : model_(std::move(model)), clock_(std::move(clock)), onPrevious_(std::move(onPrevious)),
      onNext_(std::move(onNext)) {
    // The model tells before it changes: look at the notice once the change is made.
    token_ = model_->observe([this, alive = std::weak_ptr<bool>(alive_)] {
        // The posted closure may run after the screen is gone. `alive_` dies with the screen, so
        // the weak pointer then locks to null and `this` is left untouched.
        asio::post(MainExecutor::get(), [this, alive] {
            if (alive.lock()) syncNoticeTimer();
        });
        objectWillChange();
    });
    syncNoticeTimer();
}

MultiAAFArrangeScreen::~MultiAAFArrangeScreen() {
    model_->stopObserving(token_);
    noticeTimer_.cancel(); // the timer then clears its notice if it is still shown
}

void MultiAAFArrangeScreen::syncNoticeTimer() {
    const auto& notice = model_->unreadableNotice();
    // Any model change leads here, so an unchanged text must return early; otherwise each progress
    // step would restart the four seconds.
    if (notice == timedNotice_) return;
    noticeTimer_.cancel();
    timedNotice_ = notice;
    if (notice) noticeTimer_ = spawn(MainExecutor::get(), expireNotice(model_, clock_, *notice), "[Arrange] notice");
}

bool MultiAAFArrangeScreen::isNextEnabled() const {
    return model_->plan().has_value() && !model_->readingStatus();
}

void MultiAAFArrangeScreen::next() const {
    if (!isNextEnabled()) return;
    if (auto plan = model_->plan(); plan && onNext_) onNext_(*plan);
}

void MultiAAFArrangeScreen::previous() const {
    if (onPrevious_) onPrevious_();
}

void MultiAAFArrangeScreen::addFiles(MultiAAFArrangeModel::Paths urls) {
    if (urls.empty()) return;
    spawn(MainExecutor::get(), model_->add(std::move(urls)), "[Arrange] add");
}

void MultiAAFArrangeScreen::deleteEntry(const Uuid& id) {
    model_->setArrangement(MultiAAFArranger::deleting(id, model_->arrangement()));
}

void MultiAAFArrangeScreen::chooseImportMode(MultiAAFImportMode mode) {
    auto a = model_->arrangement();
    a.importMode = mode;
    model_->setArrangement(std::move(a));
}

void MultiAAFArrangeScreen::chooseFrameRate(double rate) {
    auto a = model_->arrangement();
    a.normalizationTargetFrameRate = rate;
    model_->setArrangement(std::move(a));
}

void MultiAAFArrangeScreen::setDrag(std::optional<Uuid> id, std::optional<std::int64_t> gap) {
    objectWillChange();
    draggedID_ = id;
    dropGap_ = gap;
}

std::string MultiAAFArrangeScreen::dragStarted(const Uuid& id) {
    setDrag(id, dropGap_);
    return id.text();
}

void MultiAAFArrangeScreen::dropUpdated(std::int64_t index, double y) {
    setDrag(draggedID_, gapAt(index, y));
}

void MultiAAFArrangeScreen::dropExited(std::int64_t index) {
    // Row 2 borders gaps 2 and 3, so leaving it clears either of those, while a gap already set by
    // a farther row stays.
    if (dropGap_ == index || dropGap_ == index + 1) setDrag(draggedID_, std::nullopt);
}

bool MultiAAFArrangeScreen::performDrop(std::int64_t index, double y, const std::vector<MultiAAFArrangeEntry>& entries) {
    const auto dragged = draggedID_;
    // Cleared before the checks, so a drop that fails also ends the drag and hides the gap line.
    // The landing gap is therefore worked out again below from `index` and `y`: on row 2, y = 20
    // gives gap 2 and y = 45 gives gap 3.
    setDrag(std::nullopt, std::nullopt);
    if (!dragged) return false;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == *dragged; });
    if (found == entries.end()) return false;
    const auto from = std::int64_t(found - entries.begin());
    model_->setArrangement(MultiAAFArranger::reordering(from, gapAt(index, y), model_->arrangement()));
    return true;
}

} // namespace kadro
