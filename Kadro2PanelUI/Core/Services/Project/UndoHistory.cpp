#include "Kadro2PanelUI/Core/Services/Project/UndoHistory.h"

#include <iterator>
#include <utility>

namespace kadro {

void UndoHistory::push(Project snapshot, Stack onto) {
    auto& stack = onto == Stack::undo ? undoStack : redoStack;
    stack.push_back(std::move(snapshot));
    if (stack.size() > limit) stack.erase(stack.begin(), std::next(stack.begin(), stack.size() - limit));
}

} // namespace kadro
