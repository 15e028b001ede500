// The sign-in screen's model over the account state and a scripted daemon: titles, enabling, the form
// check, the message line, focus order and the one request in flight; the browser sign-in block and
// the workspace gate's leave confirmation.
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateModel.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButtonModel.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInModel.h"
#include "Kadro2PanelUI/tests/PanelAccessTestSupport.h"

namespace kadro {
namespace {

using namespace kadro::testing;
using Screen = PanelSignInModel::Screen;
using Field = PanelSignInModel::Field;

// Fixture for the sign-in model, the browser sign-in block and the leave gate, which share one
// PanelAccess. A test sets the account history, builds a model on the access, scripts the daemon's
// next reply and only then submits. Replies arrive asynchronously, so results are read after
// settle has seen the awaited state.
class PanelSignInModelTest : public PanelAccessFixture {
protected:
    PanelAccess& accessWith(bool hadAccount) {
        // The flag is stored before the access is made, so that the access starts with this
        // history.
        openDefaults()->setValue(PanelAccess::hadAccountKey, hadAccount);
        return makeAccess();
    }
    // Fills a form that passes the sign-up check. The spaces and line break around the address are
    // deliberate: they must be gone from the request and from the subtitle.
    void fillSignUp(PanelSignInModel& model) {
        model.setFirstName("Ada");
        model.setLastName("Lovelace");
        model.setEmail(" ada@example.com \n");
        model.setPassword("secret1");
        model.setConfirm("secret1");
    }
};

TEST_F(PanelSignInModelTest, TitlesFollowTheStepAndWhetherThisComputerHadAnAccount) {
    struct Case {
        bool hadAccount;
        Screen screen;
        bool task;
        const char* title;
        const char* subtitle;
    };
    // The title depends on the history and the step, and the subtitle changes when a run is
    // waiting. The last row has a waiting run too, yet the verify step keeps its own subtitle.
    const Case cases[] = {
        {false, Screen::signUp, false, "Sign up to continue", "Create your Kadro account."},
        {false, Screen::signIn, false, "Sign in to continue", "Sign in to your Kadro account."},
        {true, Screen::signUp, false, "Sign Up", "Create your Kadro account."},
        {true, Screen::signIn, true, "Welcome back", "Your Import starts as soon as you're in."},
        {false, Screen::signUp, true, "Sign up to continue", "Your Import starts as soon as you're in."},
        {true, Screen::verify, true, "Verify your email", "We sent a 6-digit code to ada@example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.subtitle);
        auto& access = accessWith(c.hadAccount);
        // The admitted run's title, "Import", is the word that appears in the subtitle.
        if (c.task) access.admitRun("job", "Import", [] {});
        PanelSignInModel model(access);
        // appear chooses the first screen from the history: sign-in after an earlier account,
        // otherwise sign-up.
        model.appear();
        EXPECT_EQ(model.screen(), c.hadAccount ? Screen::signIn : Screen::signUp);
        model.setEmail("  ada@example.com\n");
        // The verify row starts on sign-in, which is not the wanted screen, so this switch moves
        // it to sign-up. Submitting there leads on to the code step.
        if (model.screen() != c.screen) model.switchScreen();
        if (c.screen == Screen::verify) {
            // The reply has to be in place before submit sends the request.
            replyWith(PanelAccountReply::askingForCode());
            fillSignUp(model);
            model.submit();
            ASSERT_TRUE(settle([&] { return model.screen() == Screen::verify; }));
        }
        EXPECT_EQ(model.title(), c.title);
        EXPECT_EQ(model.subtitle(), c.subtitle);
    }
}

TEST_F(PanelSignInModelTest, SignInIsEnabledForAWellFormedAddressAndAnyPassword) {
    struct Case {
        const char* email;
        const char* password;
        bool enabled;
    };
    // The address is judged as typed, so a space at either end turns the button off, although
    // sign-up trims it. A second @, a space inside or a domain without a dot does so too. The
    // password just has to be non-empty.
    const Case cases[] = {
        {"ada@example.com", "abc", true},     {"ada@example", "abc", false},
        {" ada@example.com", "abc", false},   {"ada@example.com ", "abc", false},
        {"ada@@example.com", "abc", false},   {"a@b@example.com", "abc", false},
        {"ada@example.com", "", false},       {"ada@exa mple.com", "abc", false},
    };
    auto& access = accessWith(true);
    PanelSignInModel model(access);
    model.appear();
    ASSERT_EQ(model.screen(), Screen::signIn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        // Both fields are set for each row, so nothing carries over from the row before.
        model.setEmail(c.email);
        model.setPassword(c.password);
        EXPECT_EQ(model.isPrimaryEnabled(), c.enabled);
    }
    model.switchScreen();
    model.setEmail("not an address");
    // Sign-up leaves its button on with a malformed address: its form problems are told as a
    // message on submitting, not by a disabled button.
    EXPECT_TRUE(model.isPrimaryEnabled());
}

// The order of the checks is empty fields, then a mismatch, then the length, and the first that
// applies is the one reported.
TEST_F(PanelSignInModelTest, TheFormCheckGivesTheFirstProblem) {
    struct Case {
        const char* first;
        const char* password;
        const char* confirm;
        std::optional<std::string> problem;
    };
    // In the second row the passwords are both too short and different, and the mismatch wins. An
    // empty confirmation beside a filled password is a mismatch, not an empty field, while a name
    // of spaces counts as empty. The flags are five visible characters but ten code points and
    // forty UTF-8 bytes, so length must be counted in visible characters.
    const Case cases[] = {
        {"Ada", "12345", "12345", "Password must be at least 6 characters."},
        {"Ada", "12345", "54321", "Passwords do not match."},
        {"Ada", "secret1", "", "Passwords do not match."},
        {"   ", "secret1", "secret1", "Please fill in all fields."},
        {"Ada", "", "", "Please fill in all fields."},
        {"Ada", "🇫🇷🇫🇷🇫🇷🇫🇷🇫🇷", "🇫🇷🇫🇷🇫🇷🇫🇷🇫🇷", "Password must be at least 6 characters."},
        {"Ada", "secret", "secret", std::nullopt},
    };
    auto& access = accessWith(false);
    PanelSignInModel model(access);
    model.setLastName("Lovelace");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        model.setFirstName(c.first);
        model.setPassword(c.password);
        model.setConfirm(c.confirm);
        // The address is passed in and not read from the model, so the model's own e-mail can stay
        // unset here.
        EXPECT_EQ(model.problem("ada@example.com"), c.problem);
    }
    EXPECT_EQ(model.problem(""), "Please fill in all fields.");
    model.switchScreen();
    model.setPassword("abc");
    EXPECT_EQ(model.problem("ada@example.com"), std::nullopt); // the length rule is sign-up's only
}

TEST_F(PanelSignInModelTest, OnlyAddressAndPasswordEditsAndStepChangesClearTheMessage) {
    auto& access = accessWith(false);
    PanelSignInModel model(access);
    // The edits run in this order on one model. The step change comes last because it leaves the
    // sign-up form that the others edit.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"first name", [&] { model.setFirstName("x"); }},
        {"last name", [&] { model.setLastName("y"); }},
        {"confirmation", [&] { model.setConfirm("z"); }},
        {"e-mail", [&] { model.setEmail("a@b.c"); }},
        {"password", [&] { model.setPassword("p"); }},
        {"switch", [&] { model.switchScreen(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // The message is set again before each edit, as an earlier one may have cleared it.
        model.setError("Boom");
        edit();
        // The names are C strings, so they are turned into std::string to compare their text and
        // not their pointers.
        const bool clears = std::string(name) == "e-mail" || std::string(name) == "password" ||
                            std::string(name) == "switch";
        EXPECT_EQ(model.error().has_value(), !clears);
    }
}

TEST_F(PanelSignInModelTest, TabCyclesThroughTheFormsFields) {
    auto& access = accessWith(false);
    PanelSignInModel model(access);
    std::vector<Field> forward;
    // Six moves over five fields show both the start, where no focus leads to the first field, and
    // the wrap from the last field to the first.
    for (int i = 0; i < 6; ++i) {
        model.moveFocus(false);
        forward.push_back(*model.focus());
    }
    EXPECT_EQ(forward, (std::vector<Field>{Field::firstName, Field::lastName, Field::email, Field::password,
                                           Field::confirm, Field::firstName}));
    model.setFocus(Field::firstName);
    model.moveFocus(true);
    EXPECT_EQ(model.focus(), Field::confirm);
    // Without a focus, moving backwards enters the form at its last field.
    model.setFocus(std::nullopt);
    model.moveFocus(true);
    EXPECT_EQ(model.focus(), Field::confirm);
    // The last name is not on the sign-in form, so after the switch the next move starts at that
    // form's first field. Two more moves return to the e-mail, which shows a cycle of two.
    model.setFocus(Field::lastName);
    model.switchScreen();
    model.moveFocus(false);
    EXPECT_EQ(model.focus(), Field::email);
    model.moveFocus(false);
    model.moveFocus(false);
    EXPECT_EQ(model.focus(), Field::email);
}

TEST_F(PanelSignInModelTest, TwoQuickPressesSendOneTrimmedRequest) {
    auto& access = accessWith(false);
    int runs = 0;
    // The action is kept until an account arrives. It must then run once, however often the button
    // was pressed.
    access.ask([&runs] { ++runs; });
    PanelSignInModel model(access);
    fillSignUp(model);
    replyWith(accountReply("u-1", "ada@example.com"));
    // The access may have sent requests of its own already, so the check is on the difference, not
    // on the total.
    const auto before = accountRequests().size();
    model.submit();
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.isPrimaryEnabled());
    // The model is still busy with the first request, so this second press must send nothing.
    model.submit();
    ASSERT_TRUE(settle([&] { return !model.isBusy(); }));
    const auto requests = accountRequests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().value<PanelAccountRequest>().email, "ada@example.com");
    EXPECT_EQ(access.account()->userId, "u-1");
    EXPECT_EQ(runs, 1);
    // Success does not change the model's screen.
    EXPECT_EQ(model.screen(), Screen::signUp);
}

TEST_F(PanelSignInModelTest, AFailedRequestShowsItsTextAndKeepsTheForm) {
    auto& access = accessWith(true);
    PanelSignInModel model(access);
    model.appear();
    model.setEmail("ada@example.com");
    model.setPassword("abc");
    model.setFocus(Field::password);
    // The daemon's refusal text is shown unchanged, and the screen, focus and password stay so the
    // user can correct the entry and try again.
    PanelAccountReply refusal;
    refusal.failure = "Invalid login credentials";
    replyWith(refusal);
    model.submit();
    ASSERT_TRUE(settle([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.error(), "Invalid login credentials");
    EXPECT_EQ(model.screen(), Screen::signIn);
    EXPECT_EQ(model.focus(), Field::password);
    EXPECT_EQ(model.password(), "abc");
}

TEST_F(PanelSignInModelTest, BrowserSignInClearsTheLineWaitsAndWritesItsFailure) {
    auto& access = accessWith(false);
    PanelSignInModel model(access);
    // The browser block has no message line of its own: it writes to the sign-in model's line
    // through this callback, and an empty message clears it.
    PanelGoogleButtonModel google(access, [&model](auto message) { model.setError(std::move(message)); });
    model.setError("Earlier");
    replyWith({}); // no page: browser sign-in is not offered
    // Both effects are checked before the reply is awaited, so open itself must clear the old
    // message and start waiting.
    google.open();
    EXPECT_TRUE(google.isWaiting());
    EXPECT_FALSE(model.error());
    ASSERT_TRUE(settle([&] { return !google.isWaiting(); }));
    EXPECT_EQ(model.error(), "Google sign-in is not available yet.");
}

TEST_F(PanelSignInModelTest, TheGateConfirmsLeavingAndDropsTheWaitingAction) {
    for (const bool had : {false, true}) {
        auto& access = accessWith(had);
        int backs = 0, runs = 0;
        PanelAccountGateModel gate(access, [&backs] { ++backs; });
        gate.leaveRequested();
        EXPECT_FALSE(gate.isConfirmingLeave().isPresented()); // no request open
        access.ask([&runs] { ++runs; });
        // The cover follows the request asynchronously, so the test waits for it before asking to
        // leave.
        ASSERT_TRUE(settle([&] { return gate.isCovering(); }));
        gate.leaveRequested();
        EXPECT_TRUE(gate.isConfirmingLeave().isPresented());
        auto buttons = gate.dialogButtons();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].label, had ? "Back to Sign In" : "Back to Sign Up");
        EXPECT_TRUE(buttons[0].isDefault);
        EXPECT_EQ(buttons[1].label, "Back to Start");
        // Leaving calls back once, closes the request and drops the stored action. If the action
        // survived, a later sign-in would start a run the user had walked away from.
        buttons[1].action();
        EXPECT_EQ(backs, 1);
        EXPECT_FALSE(access.isAskingForAccount());
        EXPECT_FALSE(access.hasPendingAction());
        EXPECT_EQ(runs, 0);
    }
}

// The back button names the screen the card shows, whatever the account history says.
TEST_F(PanelSignInModelTest, TheGatesBackButtonNamesTheShownScreen) {
    using Screen = PanelSignInModel::Screen;
    const struct {
        bool had;
        Screen shown;
        const char* label;
    } cases[] = {{false, Screen::signIn, "Back to Sign In"},
                 {true, Screen::signUp, "Back to Sign Up"},
                 {true, Screen::verify, "Back to Sign Up"},
                 {true, Screen::signIn, "Back to Sign In"}};
    for (const auto& c : cases) {
        PanelAccountGateModel gate(accessWith(c.had), [] {});
        gate.setShownScreen([&c] { return std::optional(c.shown); });
        int presented = 0;
        gate.setOnPresenting([&presented] { ++presented; });
        // No request is open here, and askToLeave still presents the dialog, where leaveRequested
        // would do nothing.
        gate.askToLeave();
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(gate.dialogButtons()[0].label, c.label);
    }
}

} // namespace
} // namespace kadro
