#pragma once
// Closing the window the panel is in: with a job running or the editor open, the close is held and one
// question says what closing clears and what it keeps; its answer closes the window or keeps it open.
// A close asked for again while the question is up asks nothing more; a running job is held before its
// next gesture while the question is up. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class PanelContentModel;

class PanelWindowClose final {
public:
    enum class Answer { close, keepOpen };
    struct Choice {
        std::string label;
        Answer answer = Answer::keepOpen;
        bool destructive = false;
        bool isDefault = false;
        bool operator==(const Choice&) const = default;
    };
    struct Question {
        std::string title;
        std::string message;
        std::vector<Choice> choices;
        bool operator==(const Question&) const = default;
    };

    static constexpr const char* jobTitle = "Stop the job and close?";
    static constexpr const char* editorTitle = "Close the editor?";
    static constexpr const char* stopAndClose = "Stop and Close";
    static constexpr const char* keepRunning = "Keep Running";
    static constexpr const char* clearAndClose = "Clear the Editor and Close";

    explicit PanelWindowClose(PanelContentModel& model) : model_(model) {}

    // What a close would ask now; none: nothing is lost, the window closes at once.
    std::optional<Question> question() const;
    // A close request: true lets the window close now. Otherwise the question is up (asked once).
    bool mayClose();
    bool isAsking() const { return asking_.has_value(); }
    const std::optional<Question>& asked() const { return asking_; }
    // Answers the question: closing stops the job or clears the editor first; true when the window is to
    // close now (its next close request passes).
    bool answer(Answer answer);

private:
    PanelContentModel& model_;
    std::optional<Question> asking_;
    bool closing_ = false;
    bool heldJob_ = false; // the job is held for this question
};

} // namespace kadro
