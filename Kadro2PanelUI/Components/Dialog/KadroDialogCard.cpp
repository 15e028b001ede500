/*
 * Holds the behaviour of a dialog apart from its drawing: the order of the answers and what
 * Return, Escape or a chosen label does. The order is worked out from the buttons on each call, so
 * nothing has to be kept in step. Every answer ends in close, which clears the presentation flag
 * and then runs the action.
 */
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCard.h"

#include <algorithm>

namespace kadro {

using Role = KadroDialogButton::Role;

KadroDialogCard::KadroDialogCard(QString title, std::optional<QString> message,
                                 std::vector<KadroDialogButton> buttons, PresentationFlag& isPresented)
    : title_(std::move(title)), message_(std::move(message)), buttons_(std::move(buttons)),
      isPresented_(isPresented) {}

std::optional<QString> KadroDialogCard::shownMessage() const {
    if (!message_ || message_->isEmpty()) return std::nullopt;
    return message_;
}

// Three passes keep the given order within each group: cancel A, standard B and default C come out
// as C, B, A. The entries point into `buttons_`, so they must not outlive the card.
std::vector<KadroDialogCard::Entry> KadroDialogCard::column() const {
    const auto defaultLabel = KadroDialogButton::defaultID(buttons_);
    auto isDefault = [&](const KadroDialogButton& b) { return defaultLabel && b.label == *defaultLabel; };
    std::vector<Entry> out;
    for (const auto& b : buttons_)
        if (isDefault(b)) out.push_back({&b, true, false});
    // A cancel button that is the default was placed by the first pass, and there it is not marked
    // as answering Escape.
    for (const auto& b : buttons_)
        if (!isDefault(b) && b.role != Role::cancel) out.push_back({&b, false, false});
    for (const auto& b : buttons_)
        if (!isDefault(b) && b.role == Role::cancel) out.push_back({&b, false, true});
    return out;
}

bool KadroDialogCard::needsHiddenEscape() const {
    const auto entries = column();
    return std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e.answersEscape; });
}

void KadroDialogCard::choose(const QString& label) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.label == label; });
    // An unknown label does nothing, and the dialog stays up.
    if (it != buttons_.end()) close(&*it);
}

void KadroDialogCard::pressReturn() {
    if (const auto label = KadroDialogButton::defaultID(buttons_)) choose(*label);
}

void KadroDialogCard::pressEscape() {
    for (const Entry& entry : column())
        if (entry.answersEscape) return close(entry.button);
    // Finds the cancel button that is also the default, which the loop above passes over; its
    // action still runs on Escape.
    auto cancel = std::find_if(buttons_.begin(), buttons_.end(), [](const auto& b) { return b.role == Role::cancel; });
    close(cancel == buttons_.end() ? nullptr : &*cancel);
}

void KadroDialogCard::close(const KadroDialogButton* button) {
    // The action may change or drop the card's owner: take a copy before clearing the flag.
    const auto action = button ? button->action : std::function<void()>();
    isPresented_.set(false);
    if (action) action();
}

} // namespace kadro
