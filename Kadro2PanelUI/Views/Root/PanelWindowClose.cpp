/*
 * Decides whether a close request passes. mayClose either lets it through or stores a question and
 * refuses; answer takes the question away, stops or clears what is open and arms closing_, so that
 * the next request passes. A caller that gets true from answer therefore has to ask for the close
 * again.
 */
#include "Kadro2PanelUI/Views/Root/PanelWindowClose.h"

#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

using Answer = PanelWindowClose::Answer;

} // namespace

std::optional<PanelWindowClose::Question> PanelWindowClose::question() const {
    const auto& run = model_.services().importRun;
    // The job comes before the editor: with both present, the job's question is asked.
    if (run && run->isRunning()) {
        return Question{jobTitle,
                        "The job is still running. Stopping it keeps what is already done in Pro Tools.",
                        {{stopAndClose, Answer::close, true, true}, {keepRunning, Answer::keepOpen, false, false}}};
    }
    const auto& workspace = model_.workspace();
    if (!workspace.workflowPresented()) return std::nullopt;
    const auto items = workspace.leaveItems();
    return Question{editorTitle,
                    PanelLeave::message(items.count, items.noun),
                    {{clearAndClose, Answer::close, true, true}, {PanelLeave::keepEditing, Answer::keepOpen, false, false}}};
}

bool PanelWindowClose::mayClose() {
    // The pass is used up by reading it, so a later close is asked about anew.
    if (std::exchange(closing_, false)) return true;
    if (asking_) return false;
    asking_ = question();
    if (!asking_) return true;
    // The job waits before its next gesture while asked, as it does for Stop: the answer finds it where
    // the question said.
    if (const auto& run = model_.services().importRun; asking_->title == jobTitle && !run->isHeld()) {
        run->hold(true);
        // Set just when this question took the hold. A job that was already held leaves it false,
        // and keeping the window open then does not release that hold.
        heldJob_ = run->isHeld();
    }
    Log::general().info("[Panel] Close of the window held: " + asking_->title);
    return false;
}

bool PanelWindowClose::answer(Answer answer) {
    if (!asking_) return false;
    // The title tells the two questions apart, and it must be read before the reset destroys it.
    const bool job = asking_->title == jobTitle;
    asking_.reset();
    if (answer == Answer::keepOpen) {
        // A hold the Stop question took stays with it.
        if (const auto& run = model_.services().importRun; std::exchange(heldJob_, false) && run) run->hold(false);
        Log::general().info("[Panel] The window stays open");
        return false;
    }
    heldJob_ = false; // a stop lets go of the hold itself
    if (const auto& run = model_.services().importRun; job && run && run->isRunning()) {
        run->stop();
    } else if (model_.workspace().workflowPresented()) {
        model_.workspace().leave();
    }
    Log::general().info(std::string("[Panel] Closing the window: ") + (job ? "the job is stopped" : "the editor is cleared"));
    closing_ = true;
    return true;
}

} // namespace kadro
