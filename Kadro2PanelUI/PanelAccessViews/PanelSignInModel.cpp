/*
 * Holds the account form and turns user actions into one request at a time. The setters go through
 * assign, so observers hear only of real changes. submit checks the form, copies it and spawns
 * send, which awaits the sign-up or sign-in and writes the outcome back: the code step or a
 * message, then the end of the busy state. Titles and prompts are worked out from the screen and
 * the account state at each call, so there is no stored copy to update.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInModel.h"

#include "Kadro2PanelUI/PanelAccessViews/AccountText.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <algorithm>

namespace kadro {

namespace {

constexpr const char* fillEverything = "Please fill in all fields.";

} // namespace

PanelSignInModel::PanelSignInModel(PanelAccess& access) : access_(access) {}

PanelSignInModel::~PanelSignInModel() = default;

void PanelSignInModel::setFirstName(std::string value) { assign(firstName_, std::move(value)); }
void PanelSignInModel::setLastName(std::string value) { assign(lastName_, std::move(value)); }
void PanelSignInModel::setConfirm(std::string value) { assign(confirm_, std::move(value)); }
void PanelSignInModel::setWantsOffers(bool value) { assign(wantsOffers_, value); }
void PanelSignInModel::toggleHidesPassword() { assign(hidesPassword_, !hidesPassword_); }
void PanelSignInModel::setFocus(std::optional<Field> field) { assign(focus_, field); }
void PanelSignInModel::setError(std::optional<std::string> message) { assign(error_, std::move(message)); }
void PanelSignInModel::setBusy(bool busy) { assign(isBusy_, busy); }

void PanelSignInModel::setEmail(std::string value) {
    // assign alone would skip an equal value, but the message would still be cleared; returning
    // here keeps it when the same text is set again.
    if (value == email_) return;
    assign(email_, std::move(value));
    setError(std::nullopt);
}

void PanelSignInModel::setPassword(std::string value) {
    if (value == password_) return;
    assign(password_, std::move(value));
    setError(std::nullopt);
}

void PanelSignInModel::setScreen(Screen screen) {
    if (screen == screen_) return;
    assign(screen_, screen);
    // Only the message goes: the form fields stay, so an address typed for sign-up is still there
    // on sign-in.
    setError(std::nullopt);
}

void PanelSignInModel::appear() {
    assign(hasAppeared_, true);
    if (access_.hadAccount() && screen_ == Screen::signUp) setScreen(Screen::signIn);
}

void PanelSignInModel::switchScreen() { setScreen(screen_ == Screen::signUp ? Screen::signIn : Screen::signUp); }

void PanelSignInModel::backToSignUp() { setScreen(Screen::signUp); }

std::string PanelSignInModel::title() const {
    const bool had = access_.hadAccount();
    switch (screen_) {
    case Screen::signUp: return had ? "Sign Up" : "Sign up to continue";
    case Screen::signIn: return had ? "Welcome back" : "Sign in to continue";
    case Screen::verify: return "Verify your email";
    }
    return "";
}

std::optional<std::string> PanelSignInModel::taskLine() const {
    const auto& name = access_.pendingTaskName();
    if (!name) return std::nullopt;
    return "Your " + *name + " starts as soon as you're in.";
}

std::string PanelSignInModel::subtitle() const {
    if (screen_ == Screen::verify) return "We sent a 6-digit code to " + verifyEmail();
    // A pending task's line replaces the default sentence on both forms, but not on the code step,
    // which has already returned.
    if (auto line = taskLine()) return *line;
    return screen_ == Screen::signUp ? "Create your Kadro account." : "Sign in to your Kadro account.";
}

std::string PanelSignInModel::primaryTitle() const { return screen_ == Screen::signIn ? "Sign In" : "Sign Up"; }

bool PanelSignInModel::isPrimaryEnabled() const {
    if (isBusy_) return false;
    // Only sign-in waits for usable input. Sign-up stays enabled with gaps in the form, so that
    // pressing it lets problem say what is missing.
    if (screen_ == Screen::signIn) return AccountText::looksLikeEmail(email_) && !password_.empty();
    return true;
}

std::string PanelSignInModel::switchPrompt() const {
    return screen_ == Screen::signUp ? "Already have an account?" : "Don't have an account yet?";
}

std::string PanelSignInModel::switchTitle() const { return screen_ == Screen::signUp ? "Sign In" : "Sign Up"; }

std::string PanelSignInModel::verifyEmail() const { return AccountText::trimmed(email_); }

std::optional<std::string> PanelSignInModel::problem(const std::string& mail) const {
    const bool signingUp = screen_ == Screen::signUp;
    if (mail.empty()) return fillEverything;
    if (signingUp && (AccountText::trimmed(firstName_).empty() || AccountText::trimmed(lastName_).empty()))
        return fillEverything;
    // The password is tested untrimmed, so one made of spaces counts as filled in.
    if (password_.empty()) return fillEverything;
    // A mismatch is reported before a short password: "abc" against "abd" gives this message,
    // while "abc" typed twice reaches the length check, where 3 is below 6.
    if (signingUp && password_ != confirm_) return "Passwords do not match.";
    if (!signingUp) return std::nullopt;
    if (AccountText::characterCount(password_) < 6) return "Password must be at least 6 characters.";
    return std::nullopt;
}

void PanelSignInModel::submit() {
    if (isBusy_) return;
    const std::string mail = AccountText::trimmed(email_);
    if (auto message = problem(mail)) {
        setError(std::move(message));
        return;
    }
    // Set before the spawn, so a second submit returns at the top while this request runs.
    setBusy(true);
    setError(std::nullopt);
    // The request works on this copy, so edits made while it runs do not change what is sent.
    // Names and address are trimmed; the password goes as typed.
    Form form{screen_, mail, AccountText::trimmed(firstName_), AccountText::trimmed(lastName_), password_,
              wantsOffers_};
    spawn(MainExecutor::get(), send(access_, life_, std::move(form)), "account form");
}

asio::awaitable<void> PanelSignInModel::send(PanelAccess& access, std::weak_ptr<void> alive, Form form) {
    std::optional<std::string> failure;
    bool needsCode = false;
    try {
        if (form.screen == Screen::signUp) {
            auto signing = access.signUp(form.firstName, form.lastName, form.mail, form.password, form.wantsOffers);
            needsCode = co_await std::move(signing);
        } else {
            auto signing = access.signIn(form.mail, form.password);
            co_await std::move(signing);
        }
    } catch (...) {
        failure = AccountText::describe(std::current_exception());
    }
    if (alive.expired()) co_return; // the screen went away meanwhile
    // needsCode stays false when the request throws, so the code step and a failure message do not
    // come from the same request.
    if (needsCode) setScreen(Screen::verify);
    if (failure) setError(failure);
    setBusy(false);
}

std::vector<PanelSignInModel::Field> PanelSignInModel::focusOrder(Screen screen) {
    switch (screen) {
    case Screen::signUp: return {Field::firstName, Field::lastName, Field::email, Field::password, Field::confirm};
    case Screen::signIn: return {Field::email, Field::password};
    case Screen::verify: return {};
    }
    return {};
}

void PanelSignInModel::moveFocus(bool backward) {
    const auto order = focusOrder(screen_);
    if (order.empty()) return;
    const auto n = order.size();
    const auto at = focus_ ? std::find(order.begin(), order.end(), *focus_) : order.end();
    // With no focus, or focus on a field that the current form lacks, Tab starts at the first
    // field and Shift-Tab at the last. A focus left on confirm goes to email on the sign-in form.
    if (at == order.end()) {
        setFocus(backward ? order.back() : order.front());
        return;
    }
    const auto i = static_cast<std::size_t>(at - order.begin());
    // Adding n first keeps the unsigned index from going below zero. With five fields, back from 0
    // is (0 + 5 - 1) % 5 = 4, and forward from 4 is 5 % 5 = 0.
    setFocus(order[backward ? (i + n - 1) % n : (i + 1) % n]);
}

} // namespace kadro
