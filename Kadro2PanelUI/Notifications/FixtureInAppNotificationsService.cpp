/*
 * Supplies a fixed set of made-up notifications so the notification views can be tried without a
 * server. Two builders make a plain-text record or a page record, and a switch combines them into
 * the list for the chosen fixture. The service's one request returns that list at once, so a
 * caller sees the same result type as from the web service. The records are built directly and do
 * not pass the JSON acceptance rules, so the values here have to respect those rules themselves.
 */
#include "Kadro2PanelUI/Notifications/FixtureInAppNotificationsService.h"

namespace kadro {

namespace {

using Delivery = InAppNotification::Delivery;
using Format = InAppNotification::CustomFormat;

const QUrl site("https://kadro.app");
const QUrl docs("https://docs.kadro.app");

// Leaves both call-to-action fields absent unless `withButton` is set; `link` falls back to the
// site address and has no effect without a button.
InAppNotification standard(std::int64_t id, Delivery delivery, QString title, QString body, bool withButton,
                           const QUrl& link = site) {
    InAppNotification::Standard content{std::move(title), std::move(body), std::nullopt, std::nullopt};
    // Title and address are set together, because `hasCallToAction` needs both and the record's
    // rule is that one is present exactly when the other is.
    if (withButton) content.callToActionTitle = "Learn more", content.callToActionURL = link;
    return {id, delivery, content};
}

// Inline styles only, so the page needs nothing from the network. It has no link of its own: a
// click anywhere is answered by the click address given to the record.
const char* htmlPage = R"(<!doctype html><html><body style="margin:0;font:13px sans-serif">
<div style="padding:28px;background:linear-gradient(135deg,#ff6b3d,#7a2cff);color:white">
<h1 style="margin:0 0 8px">Faster conforms</h1><p style="margin:0">Multi-AAF imports now reuse template tracks.</p>
</div><p style="padding:0 28px">Click anywhere to read the release notes.</p></body></html>)";

// Covers a heading, bold text, a list with one checked item and a quote, so that one page
// exercises several kinds of Markdown block.
const char* markdownPage = R"(# What's new

Kadro now **matches template tracks** while it imports.

- Stereo pairs stay together
- Markers travel with the AAF
- [x] Dialogue lanes keep their order

> Tip: open the settings to choose a template.)";

// Sizes are stored as given, without the clamping a decoded record gets, so keep them within 320
// to 640 wide and 200 to 600 high. The fixtures use 480 by 360 and 420 by 420.
InAppNotification custom(std::int64_t id, Delivery delivery, Format format, double width, double height,
                         std::optional<QUrl> click, QString title, QString summary) {
    // The format alone picks the page, which keeps source and format from disagreeing.
    InAppNotification::Custom content{format,
                                      format == Format::html ? htmlPage : markdownPage,
                                      width,
                                      height,
                                      std::move(click),
                                      std::move(title),
                                      std::move(summary)};
    return {id, delivery, content};
}

// Repeats one sentence eight times to get a body long enough to try the layout of long text. The
// first round adds no space, so the sentences are joined by seven single spaces with none at
// either end.
QString longBody() {
    QString body;
    for (int i = 0; i < 8; ++i)
        body += QString(i ? " " : "") +
                "The import now keeps clip gain, fades and markers exactly as the AAF has them.";
    return body;
}

} // namespace

const std::vector<FixtureInAppNotificationsService::Fixture>&
FixtureInAppNotificationsService::allFixtures() {
    // Kept by hand in the order of the enum; a new fixture has to be added here as well to be
    // listed.
    static const std::vector<Fixture> all{
        Fixture::standard,   Fixture::standardLong,   Fixture::standardPopup, Fixture::standardBare,
        Fixture::customHTML, Fixture::customMarkdown, Fixture::several,       Fixture::bellOnly};
    return all;
}

const char* FixtureInAppNotificationsService::text(Fixture fixture) {
    // Indexed by the enumerator's value, so the strings must stay in the enum's order and number:
    // `customHTML` is the fifth enumerator, value 4, and gives "custom-html". An enumerator
    // without a string would read past the end of the array.
    static const char* const texts[] = {"standard",    "standard-long",   "standard-popup", "standard-bare",
                                        "custom-html", "custom-markdown", "several",        "bell-only"};
    return texts[static_cast<int>(fixture)];
}

std::vector<InAppNotification> FixtureInAppNotificationsService::notifications(Fixture fixture) {
    // Built before the switch because more than one fixture shares them: `welcome` appears in
    // `standard`, `several` and `bellOnly`, `bare` in `standardBare` and `several`.
    const auto welcome =
        standard(9001, Delivery::bell, "Welcome to Kadro",
                 "Drop an AAF on the start screen to see its clips sorted by category.", true);
    const auto bare = standard(9004, Delivery::bell, "Scheduled maintenance",
                               "Sign-in may be slow on Sunday between 02:00 and 03:00 UTC.", false);
    // Each case returns at least one record, which `notification()` relies on when it takes the
    // front of the list.
    switch (fixture) {
    case Fixture::standard:
        return {welcome};
    case Fixture::standardLong:
        return {standard(9002, Delivery::popup, "Better AAF imports", longBody(), true, docs)};
    case Fixture::standardPopup:
        return {standard(9003, Delivery::popup, "Kadro 2.5 is here",
                         "Template matching, faster analysis and a new timeline.", true)};
    case Fixture::standardBare:
        return {bare};
    case Fixture::customHTML:
        return {custom(9005, Delivery::popup, Format::html, 480, 360, site, "Faster conforms",
                       "Multi-AAF imports now reuse template tracks.")};
    case Fixture::customMarkdown:
        return {custom(9006, Delivery::bell, Format::markdown, 420, 420, std::nullopt, "What's new",
                       "Template tracks while importing.")};
    case Fixture::several:
        // Listed with the highest id first (9014, 9013, 9012, 9004, 9001), the order the list
        // endpoint's decoder produces, since nothing sorts the fixtures. Only the first is a
        // popup; the rest are for the bell.
        return {custom(9014, Delivery::popup, Format::html, 480, 360, site, "Faster conforms",
                       "Multi-AAF imports now reuse template tracks."),
                standard(9013, Delivery::bell, "Office hours",
                         "Ask us anything about conforming, live on Thursday.", true),
                custom(9012, Delivery::bell, Format::markdown, 420, 420, std::nullopt, "What's new",
                       "Template tracks while importing."),
                bare, welcome};
    case Fixture::bellOnly:
        // A page record delivered to the bell, so there is content to list but no popup among it.
        return {custom(9022, Delivery::bell, Format::html, 480, 360, site, "Faster conforms",
                       "Multi-AAF imports now reuse template tracks."),
                welcome};
    }
    // Reached only by a value outside the enum.
    return {};
}

asio::awaitable<InAppNotificationsResult>
FixtureInAppNotificationsService::recent(std::optional<std::string>) {
    // The access token is ignored and there is no failure path; the list is built anew at each
    // call.
    co_return notifications(fixture_);
}

} // namespace kadro
