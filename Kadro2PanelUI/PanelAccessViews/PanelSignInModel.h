#pragma once
// The sign-in screen's state: the sign-up form, the sign-in form and the code step, the fields kept
// across them, the message line, focus order and the one request in flight. Works only through the
// account state; never closes itself (a successful sign-in completes the account request).
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class PanelSignInModel final : public ObservableObject {
public:
    enum class Screen { signUp, signIn, verify };
    enum class Field { firstName, lastName, email, password, confirm };

    explicit PanelSignInModel(PanelAccess& access);
    ~PanelSignInModel() override;

    PanelAccess& access() const { return access_; }
    Screen screen() const { return screen_; }
    std::optional<Field> focus() const { return focus_; }
    const std::string& firstName() const { return firstName_; }
    const std::string& lastName() const { return lastName_; }
    const std::string& email() const { return email_; }
    const std::string& password() const { return password_; }
    const std::string& confirm() const { return confirm_; }
    bool wantsOffers() const { return wantsOffers_; }
    bool hidesPassword() const { return hidesPassword_; }
    const std::optional<std::string>& error() const { return error_; }
    bool isBusy() const { return isBusy_; }
    bool hasAppeared() const { return hasAppeared_; }

    void setFirstName(std::string value);
    void setLastName(std::string value);
    void setEmail(std::string value); // clears the message line
    void setPassword(std::string value); // clears the message line
    void setConfirm(std::string value);
    void setWantsOffers(bool value);
    void toggleHidesPassword();
    void setFocus(std::optional<Field> field);
    void setError(std::optional<std::string> message);

    // The first showing: opens on sign-in when this computer had an account.
    void appear();
    // The switch row's button: sign-up and sign-in swap.
    void switchScreen();
    // The code step's back link.
    void backToSignUp();

    std::string title() const;
    std::string subtitle() const;
    std::optional<std::string> taskLine() const;
    std::string primaryTitle() const;
    bool isPrimaryEnabled() const;
    // The password rows draw as secure fields.
    bool passwordIsSecure() const { return screen_ != Screen::signUp || hidesPassword_; }
    std::string switchPrompt() const;
    std::string switchTitle() const;
    // The address the code step names: the e-mail field trimmed.
    std::string verifyEmail() const;
    bool showsForgotPassword() const { return access_.passwordResetPage().has_value(); }

    // The form check on the trimmed address: the first message that applies.
    std::optional<std::string> problem(const std::string& mail) const;
    // Sends the form (the primary button and Return in a password row); one request at a time.
    void submit();
    // Tab and Shift-Tab through the current form's fields.
    void moveFocus(bool backward);
    static std::vector<Field> focusOrder(Screen screen);

private:
    void setScreen(Screen screen);
    void setBusy(bool busy);
    // What one request sends, taken when it starts.
    struct Form {
        Screen screen;
        std::string mail, firstName, lastName, password;
        bool wantsOffers;
    };
    // Touches this model only after the request and while `alive` holds.
    asio::awaitable<void> send(PanelAccess& access, std::weak_ptr<void> alive, Form form);
    template <class T> void assign(T& member, T value) {
        if (member == value) return;
        objectWillChange();
        member = std::move(value);
    }

    PanelAccess& access_;
    Screen screen_ = Screen::signUp;
    std::optional<Field> focus_;
    std::string firstName_, lastName_, email_, password_, confirm_;
    bool wantsOffers_ = false;
    bool hidesPassword_ = true;
    std::optional<std::string> error_;
    bool isBusy_ = false;
    bool hasAppeared_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace kadro
