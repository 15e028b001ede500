// The account screens: sign-up and sign-in, the code step, browser sign-in waiting, the welcome
// overlay, the workspace gate with its leave dialog and the onboarding sheet that failed to load.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButton.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelOnboardingPageSheet.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWelcomeOverlay.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWorkspaceAccountGate.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kadro {
namespace account_states {

using namespace std::chrono_literals;

// A back end whose every operation stays pending: the screens are drawn while a request runs.
class PendingBackend final : public PanelAccountBackend {
public:
    // The result after hold() is there for the return type: it would be reached only if the clock
    // were advanced, which nothing here does. The same goes for the other operations that wait in
    // hold().
    asio::awaitable<std::optional<PanelAccount>> currentAccount() override { co_await hold(); co_return std::nullopt; }
    asio::awaitable<std::optional<PanelAccount>> signUp(std::string, std::string, std::string, std::string,
                                                        bool) override {
        co_await hold();
        co_return std::nullopt;
    }
    asio::awaitable<PanelAccount> verifySignUpCode(std::string, std::string) override { co_await hold(); co_return PanelAccount{}; }
    asio::awaitable<void> resendSignUpCode(std::string) override { co_await hold(); }
    asio::awaitable<PanelAccount> signIn(std::string, std::string) override { co_await hold(); co_return PanelAccount{}; }
    std::optional<QUrl> passwordResetPage() const override { return QUrl("https://kadro.app/reset-password"); }
    asio::awaitable<std::optional<QUrl>> beginGoogleLogin() override { co_await hold(); co_return std::nullopt; }
    asio::awaitable<PanelAccount> finishGoogleLogin() override { co_await hold(); co_return PanelAccount{}; }
    asio::awaitable<void> signOut() override { co_await hold(); }
    // Answers at once with no page, unlike the operations that wait in hold().
    asio::awaitable<std::optional<QUrl>> onboardingPage() override { co_return std::nullopt; }

private:
    // The length is in the manual clock's time, so real time passing while a state is drawn does
    // not end the wait.
    asio::awaitable<void> hold() { co_await clock_->sleep(24h); }
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
};

// An account state of its own for `owner`, in a scratch defaults file.
PanelAccess& accessFor(QObject& owner, bool hadAccount, std::optional<std::string> task = {}) {
    // The folder lasts until the process ends, so settings objects can still write to it. The
    // counter gives each call its own file: the first gets defaults-1.json, the second
    // defaults-2.json, and no state sees what another one stored.
    static QTemporaryDir folder;
    static int count = 0;
    auto defaults = std::make_shared<QSettings>(folder.filePath(QString("defaults-%1.json").arg(++count)),
                                                QSettings::IniFormat);
    // Stored before PanelAccess is built over these settings, so the flag is there from its first
    // read.
    defaults->setValue(PanelAccess::hadAccountKey, hadAccount);
    // `owner` keeps the access object alive. The returned reference is good as long as the owner
    // lives, which is why callers pass the widget that also holds the views using it.
    auto& access = keepWith(owner, std::make_shared<PanelAccess>(std::make_shared<PendingBackend>(), defaults,
                                                                 std::make_shared<ManualClock>()));
    if (task) access.admitRun("render", *task, [] {});
    return access;
}

// Puts the sign-in view edge to edge in a holder of the wanted size. `prepare` runs on the
// finished view before it is shown, so anything that needs a shown widget, such as focus, belongs
// in the state's settle function instead.
std::unique_ptr<QWidget> signInSized(int width, int height, bool hadAccount, std::optional<std::string> task,
                                     const std::function<void(PanelSignInView&)>& prepare = {}) {
    auto holder = std::make_unique<QWidget>();
    holder->resize(width, height);
    auto& access = accessFor(*holder, hadAccount, task);
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new PanelSignInView(access, "Back to Start", [] {}, holder.get());
    layout->addWidget(view);
    // The default `prepare` is empty, and calling an empty std::function throws.
    if (prepare) prepare(*view);
    return holder;
}

std::unique_ptr<QWidget> codeStep(const char* digits, bool submit) {
    auto holder = std::make_unique<QWidget>();
    holder->resize(380, 360);
    auto& access = accessFor(*holder, false);
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(16, 16, 16, 16);
    auto* view = new PanelVerifyCodeView(access, "ada@example.com", [] {}, holder.get());
    layout->addWidget(view);
    // The stretch takes the height left over, so the view stays at the top of the 360-pixel
    // holder.
    layout->addStretch(1);
    // The digits go in before the submit, which works on what the model holds by then. As
    // PendingBackend gives no verdict on a code, an error shown for "1234" has to come from the
    // model itself.
    view->model().edit(digits);
    if (submit) view->model().submit();
    return holder;
}

std::unique_ptr<QWidget> welcome() {
    auto panel = std::make_unique<QWidget>();
    panel->resize(640, 420);
    // The label gives the overlay a panel with content to lie over.
    auto* text = new QLabel("The start screen", panel.get());
    text->setFont(PanelFont::of(TextStyle::title3));
    text->move(24, 24);
    new PanelWelcomeOverlay(*panel, [] {});
    return panel;
}

std::unique_ptr<QWidget> gateWithLeaveDialog() {
    auto window = std::make_unique<QWidget>();
    window->resize(760, 820);
    auto& access = accessFor(*window, true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* workspace = new QWidget(window.get());
    auto* inside = new QVBoxLayout(workspace);
    inside->addWidget(new QPushButton("A workspace button", workspace));
    layout->addWidget(workspace);
    // The gate is put on the inner workspace, not on the window, so the window stays free to hold
    // both.
    new PanelWorkspaceAccountGate(*workspace, access, [] {});
    // Asking comes after the gate is built, so the gate is already there when the request for an
    // account arrives. The leave dialog is opened later, by the state's settle function, once the
    // window is shown.
    access.ask([] {});
    return window;
}

std::unique_ptr<QWidget> onboardingFailed() {
    // An address no server answers: the page fails at once.
    auto sheet = std::make_unique<PanelOnboardingPageSheet>(QUrl("http://127.0.0.1:9/tour.html"), [] {}, nullptr,
                                                            std::chrono::milliseconds(1500));
    // The sheet has no parent, so the returned pointer is its one owner. Its time limit is 1500 ms
    // and the state's settle function pumps events for 2500 ms, so even a page that fails by
    // time-out has done so before the picture is taken.
    return sheet;
}

// This object registers its states during static initialisation, before a QApplication exists. The
// entries therefore hold functions and build no widget themselves; the widgets are made when a
// state is drawn.
const RenderStateGroup states{
    {"account-signup-fresh", [] { return signInSized(420, 780, false, std::nullopt); }},
    {"account-signup-narrow", [] { return signInSized(250, 900, false, std::nullopt); }},
    {"account-signin-welcome-back",
     [] {
         // The error is written straight into the model, because the pending back end never turns
         // a sign-in down.
         return signInSized(420, 640, true, "Import", [](PanelSignInView& view) {
             view.model().appear();
             view.model().setEmail("ada@example.com");
             view.model().setPassword("secret");
             view.model().setError("Invalid login credentials");
         });
     }},
    {"account-code-three-digits", [] { return codeStep("123", false); },
     [](QWidget& holder) { holder.findChild<QLineEdit*>()->setFocus(); }},
    {"account-code-error", [] { return codeStep("1234", true); }},
    {"account-google-waiting",
     [] {
         // beginGoogleLogin stays pending in PendingBackend, so no page arrives to move the button
         // on from waiting.
         return signInSized(420, 780, false, std::nullopt,
                            [](PanelSignInView& view) { view.googleButton()->model().open(); });
     }},
    {"account-welcome-overlay", welcome, [](QWidget&) { pumpEvents(600); }},
    {"account-gate-leave-dialog", gateWithLeaveDialog,
     [](QWidget& window) {
         // The first wait lets the gate appear before it is asked to leave, the second lets the
         // dialog appear. findChild looks through the whole tree under the window; if it finds no
         // gate, the state is drawn without the dialog.
         pumpEvents(500);
         if (auto* gate = window.findChild<PanelWorkspaceAccountGate*>()) gate->model().askToLeave();
         pumpEvents(300);
     }},
    {"account-onboarding-failed", onboardingFailed, [](QWidget&) { pumpEvents(2500); }},
};

} // namespace account_states
} // namespace kadro
