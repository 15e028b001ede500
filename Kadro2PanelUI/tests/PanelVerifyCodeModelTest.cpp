// The code step's model over the account state and a scripted daemon: which characters count as
// digits, the automatic submit at six, the messages and when they go, and the resend pause.
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeModel.h"
#include "Kadro2PanelUI/tests/PanelAccessTestSupport.h"

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

// Runs the code model against account replies that are scripted before the step that triggers
// them. An edit filters the typed text to digits and starts the verification itself at the sixth,
// so each test sets its reply first and then settles until isVerifying is false. What reached the
// daemon is read back from the recorded requests. Focus, cells, error text and the resend title
// are checked as the model's state, with no widgets involved.
class PanelVerifyCodeModelTest : public PanelAccessFixture {
protected:
    // Picks the verification requests out of everything sent, in order. The code is dereferenced
    // unchecked, so each such request must carry one.
    std::vector<std::string> sentCodes() const {
        std::vector<std::string> codes;
        for (const auto& r : accountRequests()) {
            auto request = r.value<PanelAccountRequest>();
            if (request.action == PanelAccountRequest::Action::verifySignUpCode) codes.push_back(*request.code);
        }
        return codes;
    }
};

// The cells show the digits as typed, while the code sent is their ASCII form. Other characters
// are dropped before counting to six, so "12 34-56" is a full code and "12345678" is cut after the
// 6.
TEST_F(PanelVerifyCodeModelTest, DecimalDigitsOfAnyScriptAreKeptAndSentAsASCII) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* sent;
    };
    const Case cases[] = {
        {"12 34-56", "123456", "123456"},
        {"12345678", "123456", "123456"},
        {"a1b2c3", "123", "123"},
        {"١٢٣٤", "١٢٣٤", "1234"},           // Arabic-Indic
        {"४२", "४२", "42"},                 // Devanagari
        {"½Ⅻ①7", "7", "7"},                 // fractions, Roman numerals and circled numbers are no digits
        {"𝟘𝟙", "𝟘𝟙", "01"},                 // outside the basic plane
        {"", "", ""},
    };
    auto& access = makeAccess();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new model per row, so no digits, error or pending request carry over from the row
        // before.
        PanelVerifyCodeModel model(access, "ada@example.com");
        model.edit(c.typed);
        EXPECT_EQ(model.code(), c.shown);
        EXPECT_EQ(model.asciiCode(), c.sent);
        // Six digits submit at once: that request ends here, not in a later test.
        EXPECT_TRUE(settle([&] { return !model.isVerifying(); }));
    }
}

// The paste holds eight digits with a blank between; the first six are kept and submitted without
// Return.
TEST_F(PanelVerifyCodeModelTest, APastedCodeVerifiesOnceAndReturnMeanwhileDoesNothing) {
    auto& access = makeAccess();
    int runs = 0;
    // Counts how often the waiting action runs once the account is there; it must be once,
    // although a submit is tried twice.
    access.ask([&runs] { ++runs; });
    PanelVerifyCodeModel model(access, "ada@example.com");
    replyWith(accountReply("u-1", "ada@example.com"));
    model.edit("١٢٣ ٤٥٦٧٨");
    EXPECT_TRUE(model.isVerifying());
    // The verification started by the edit is still pending, so this submit must not send a second
    // code.
    model.submit();
    ASSERT_TRUE(settle([&] { return !model.isVerifying(); }));
    EXPECT_EQ(sentCodes(), std::vector<std::string>{"123456"});
    EXPECT_EQ(model.cell(0), "١");
    EXPECT_EQ(model.count(), 6);
    EXPECT_EQ(runs, 1);
}

// Submitting four digits fails locally: the message appears and nothing is sent. The next edit
// clears it even though five digits are still too few.
TEST_F(PanelVerifyCodeModelTest, AShortCodeAsksForSixDigitsUntilTheNextEdit) {
    auto& access = makeAccess();
    PanelVerifyCodeModel model(access, "ada@example.com");
    model.edit("1234");
    model.submit();
    EXPECT_EQ(model.error(), PanelVerifyCodeModel::shortCode);
    model.edit("12345");
    EXPECT_FALSE(model.error());
    EXPECT_TRUE(sentCodes().empty());
}

// The refusal clears the digits but not its message, so the user can read why the cells are empty.
// The active cell is the index of the next digit and exists only with focus and room left: 0 when
// empty, 1 after "9", none at six.
TEST_F(PanelVerifyCodeModelTest, ARejectedCodeEmptiesTheCellsAndKeepsItsMessageUntilTyping) {
    auto& access = makeAccess();
    PanelVerifyCodeModel model(access, "ada@example.com");
    model.setFocused(true);
    EXPECT_EQ(model.activeCell(), 0);
    PanelAccountReply refusal;
    refusal.failure = "Token has expired or is invalid";
    replyWith(refusal);
    model.edit("123456");
    EXPECT_EQ(model.activeCell(), std::nullopt); // all six typed
    ASSERT_TRUE(settle([&] { return !model.isVerifying(); }));
    EXPECT_EQ(model.error(), "Token has expired or is invalid");
    EXPECT_EQ(model.code(), "");
    EXPECT_EQ(model.activeCell(), 0);
    EXPECT_FALSE(access.account());
    model.edit("9");
    EXPECT_FALSE(model.error());
    EXPECT_EQ(model.activeCell(), 1);
    model.setFocused(false);
    EXPECT_EQ(model.activeCell(), std::nullopt);
}

// The clock's sleeps end only when the test advances it, which makes the pause exact: at 2999 ms
// the link is still paused, at 3000 ms it is back.
TEST_F(PanelVerifyCodeModelTest, ResendPausesTheLinkForThreeSecondsAndKeepsTheMessage) {
    accessClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto& access = makeAccess();
    PanelVerifyCodeModel model(access, "ada@example.com");
    // Leaves the short code message on screen, to show that a successful resend does not remove
    // it.
    model.edit("12");
    model.submit();
    replyWith({});
    model.resend();
    ASSERT_TRUE(settle([&] { return model.justResent(); }));
    EXPECT_EQ(model.resendTitle(), "Code resent!");
    EXPECT_EQ(model.error(), PanelVerifyCodeModel::shortCode);
    accessClock->advance(2999ms);
    // Lets work that is already due run first; otherwise a pause ending too early could go
    // unnoticed.
    idle();
    EXPECT_TRUE(model.justResent());
    accessClock->advance(1ms);
    ASSERT_TRUE(settle([&] { return !model.justResent(); }));
    EXPECT_EQ(model.resendTitle(), "Resend code");

    // A refused resend replaces the message with the daemon's own, keeps the typed digits and
    // starts no pause.
    PanelAccountReply refusal;
    refusal.failure = "Email rate limit exceeded";
    replyWith(refusal);
    model.resend();
    ASSERT_TRUE(settle([&] { return model.error() == std::optional<std::string>("Email rate limit exceeded"); }));
    EXPECT_EQ(model.code(), "12");
    EXPECT_FALSE(model.justResent());
}

} // namespace
} // namespace kadro
