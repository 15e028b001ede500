// The notification record from the two bodies of the web service: what is decoded, accepted, dropped.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <gtest/gtest.h>

using kadro::DecodingError;
using kadro::InAppNotification;

namespace {

// Keeps the order of the list, so comparing ids also checks the sorting.
std::vector<std::int64_t> idsOf(const std::vector<InAppNotification>& list) {
    std::vector<std::int64_t> ids;
    for (const auto& n : list)
        ids.push_back(n.id);
    return ids;
}

// The elements go in as raw text, which lets a case pass nothing, a bare number or an object with
// wrong types.
std::string listOf(const std::string& elements) {
    return R"({"notifications": [)" + elements + "]}";
}

} // namespace

TEST(InAppNotificationList, KeepsAcceptedElementsHighestFirstAndSkipsUndecodableOnes) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::int64_t> ids;
    };
    // Everything an accepted record needs except the id, which each case puts in front of it.
    const std::string ok = R"("delivery": "bell", "type": "standard", "title": "T")";
    // A bad element costs only itself. In the third case the record without an id, the one with
    // "4" as a string and the one with a number for its title are left out, and id 2 is still
    // returned. Elements that decode but break a rule, such as "Bell" with a capital, drop out the
    // same way.
    const std::vector<Case> cases{
        {"empty list", listOf(""), {}},
        {"sorted by id",
         listOf(R"({"id": 3, )" + ok + R"(}, {"id": 7, )" + ok + R"(}, {"id": 5, )" + ok + "}"),
         {7, 5, 3}},
        {"no id, id as string, number title are skipped",
         listOf(R"({)" + ok + R"(}, {"id": "4", )" + ok +
                R"(}, {"id": 6, "delivery": "bell", "type": "standard", "title": 1}, {"id": 2, )" + ok + "}"),
         {2}},
        {"not an object", listOf(R"(3, "x", {"id": 1, )" + ok + "}"), {1}},
        {"fractional id", listOf(R"({"id": 1.5, )" + ok + "}"), {}},
        {"null id", listOf(R"({"id": null, )" + ok + "}"), {}},
        {"rejected records",
         listOf(
             R"({"id": 1, "delivery": "Bell", "type": "standard", "title": "T"}, {"id": 2, "type": "standard", "title": "T"})"),
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(InAppNotification::recent(c.body)), c.ids) << c.name;
}

TEST(InAppNotificationList, EqualIdsKeepTheirResponseOrder) {
    // Decoding does not remove duplicates, and sorting must leave equal ids as they came. The
    // store relies on that order when it keeps the first of two.
    const auto list = InAppNotification::recent(listOf(
        R"({"id": 4, "delivery": "bell", "type": "standard", "title": "first"},
           {"id": 4, "delivery": "bell", "type": "standard", "title": "second"})"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].standard()->title, "first");
    EXPECT_EQ(list[1].standard()->title, "second");
}

TEST(InAppNotificationList, BodiesThatAreNotTheContractFail) {
    // Here the body itself is wrong: the key is missing, null or not an array, or the text is no
    // such JSON object at all. That throws, so a caller can tell a broken answer from an empty
    // list.
    for (const char* body :
         {"{}", R"({"notifications": null})", R"({"notifications": {}})", "[]", "<html>oops</html>", ""})
        EXPECT_THROW(InAppNotification::recent(body), DecodingError) << body;
}

TEST(InAppNotificationLatest, NullRejectedAndUndecodableBodies) {
    // An explicit null means there is no notification, and a record with an unknown delivery is
    // rejected; both give an empty result. A missing key is different and throws, as the loop
    // below checks.
    EXPECT_FALSE(InAppNotification::latest(R"({"notification": null})"));
    EXPECT_FALSE(InAppNotification::latest(
        R"({"notification": {"id": 1, "delivery": "mail", "type": "standard", "title": "T"}})"));
    // There is no title at all; the body alone is enough content.
    const auto one = InAppNotification::latest(
        R"({"notification": {"id": 8, "delivery": "popup", "type": "standard", "body": "B"}})");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->id, 8);
    EXPECT_EQ(one->delivery, InAppNotification::Delivery::popup);
    // With a single record there is nothing to skip to, so a missing id or a title of the wrong
    // type throws here, where the list would leave the element out.
    for (const char* body :
         {"{}", R"({"notification": {"delivery": "bell"}})",
          R"({"notification": {"id": 1, "delivery": "bell", "type": "standard", "title": 5}})"})
        EXPECT_THROW(InAppNotification::latest(body), DecodingError) << body;
}

namespace {

// Wraps the fields in a single-record body with id 1, so a test states only what it is about. A
// rejected record comes back empty; one that cannot be decoded throws.
std::optional<InAppNotification> one(const std::string& fields) {
    return InAppNotification::latest(R"({"notification": {"id": 1, )" + fields + "}}");
}

} // namespace

TEST(InAppNotificationRules, DeliveryAndKindAreExact) {
    // Each rejected row differs from the first in one respect: case, a leading space, or a
    // missing, empty or unknown value. Nothing is trimmed or folded for these two fields, and a
    // mismatch rejects the record without throwing.
    const std::vector<std::pair<std::string, bool>> cases{
        {R"("delivery": "bell", "type": "standard", "title": "T")", true},
        {R"("delivery": "BELL", "type": "standard", "title": "T")", false},
        {R"("delivery": " bell", "type": "standard", "title": "T")", false},
        {R"("type": "standard", "title": "T")", false},
        {R"("delivery": "", "type": "standard", "title": "T")", false},
        {R"("delivery": "bell", "title": "T")", false},
        {R"("delivery": "bell", "type": "Standard", "title": "T")", false},
        {R"("delivery": "bell", "type": "banner", "title": "T")", false},
    };
    for (const auto& [fields, accepted] : cases)
        EXPECT_EQ(one(fields).has_value(), accepted) << fields;
}

TEST(InAppNotificationRules, StandardContentTrimsAndPairsTheCallToAction) {
    // A title of spaces is empty once trimmed, and with no body either there is nothing to show.
    // The next record has an equally empty title but is accepted for its body.
    EXPECT_FALSE(one(R"("delivery": "bell", "type": "standard", "title": "   ")"));
    const auto bodyOnly = one(R"("delivery": "bell", "type": "standard", "title": "", "body": "  Hello\n")");
    ASSERT_TRUE(bodyOnly);
    EXPECT_EQ(bodyOnly->standard()->title, "");
    EXPECT_EQ(bodyOnly->standard()->body, "Hello");

    struct Case {
        std::string cta;
        bool hasButton;
    };
    // Text and address count only as a pair. The first row has both, with spaces that are trimmed;
    // the others lack the address, have a text of white space only, or have an address that does
    // not parse.
    for (const Case& c :
         std::vector<Case>{{R"("ctaText": " Read ", "ctaUrl": " https://kadro.app/x ")", true},
                           {R"("ctaText": "Read")", false},
                           {R"("ctaText": " \t ", "ctaUrl": "https://kadro.app")", false},
                           {R"("ctaText": "Read", "ctaUrl": "http://[broken")", false}}) {
        const auto n = one(R"("delivery": "bell", "type": "standard", "title": "T", )" + c.cta);
        // A broken call to action costs only the button; the notification itself is still
        // accepted.
        ASSERT_TRUE(n) << c.cta;
        const auto& s = *n->standard();
        EXPECT_EQ(s.hasCallToAction(), c.hasButton) << c.cta;
        // The half that was valid is dropped too, so neither field is ever set alone in these
        // cases.
        EXPECT_EQ(s.callToActionTitle.has_value(), c.hasButton) << c.cta;
        EXPECT_EQ(s.callToActionURL.has_value(), c.hasButton) << c.cta;
        if (c.hasButton) {
            EXPECT_EQ(*s.callToActionTitle, "Read");
            EXPECT_EQ(*s.callToActionURL, QUrl("https://kadro.app/x"));
        }
    }
}

TEST(InAppNotificationRules, CustomContentSizesAndFields) {
    struct Case {
        std::string custom;
        double width, height;
    };
    // Width is kept within 320 to 640 and height within 200 to 600, with 480 by 360 where a value
    // is missing. So 100 becomes 320 and 2000 becomes 640, a height of 50 becomes 200 and 700
    // becomes 600. Values inside the range stay as they are, fractions included.
    for (const Case& c : std::vector<Case>{{R"("width": 100)", 320, 360},
                                           {R"("width": 2000, "height": 50)", 640, 200},
                                           {R"("height": 700)", 480, 600},
                                           {R"("width": 500.5, "height": 300)", 500.5, 300}}) {
        const auto n = one(
            R"("delivery": "popup", "type": "custom", "custom": {"format": "html", "content": "<p>x</p>", )" +
            c.custom + "}");
        ASSERT_TRUE(n) << c.custom;
        EXPECT_EQ(n->custom()->width, c.width) << c.custom;
        EXPECT_EQ(n->custom()->height, c.height) << c.custom;
    }
    // The blank title becomes no title, the body turns up trimmed as the summary, and the click
    // address is trimmed before it is parsed.
    const auto page =
        one(R"("delivery": "bell", "type": "custom", "title": "  ", "body": " Sum ", "ctaText": "Go",
        "ctaUrl": "https://kadro.app", "custom": {"format": "markdown", "content": "\n\n# Hi", "clickUrl": " https://kadro.app/c "})");
    ASSERT_TRUE(page);
    const auto& custom = *page->custom();
    EXPECT_EQ(custom.format, InAppNotification::CustomFormat::markdown);
    // The content keeps its leading line breaks. It is trimmed only to decide whether it is blank,
    // as the rejections below show.
    EXPECT_EQ(custom.source, "\n\n# Hi");
    EXPECT_FALSE(custom.title);
    EXPECT_EQ(custom.summary, QString("Sum"));
    EXPECT_EQ(custom.clickURL, QUrl("https://kadro.app/c"));
    EXPECT_FALSE(page->standard());
}

TEST(InAppNotificationRules, CustomContentRejections) {
    // Rejected without an exception: no custom object, a format in the wrong case, no format,
    // content of white space only, and no content.
    for (const char* fields :
         {R"("delivery": "bell", "type": "custom")",
          R"("delivery": "bell", "type": "custom", "custom": {"format": "HTML", "content": "x"})",
          R"("delivery": "bell", "type": "custom", "custom": {"content": "x"})",
          R"("delivery": "bell", "type": "custom", "custom": {"format": "html", "content": " \n\t"})",
          R"("delivery": "bell", "type": "custom", "custom": {"format": "html"})"})
        EXPECT_FALSE(one(fields)) << fields;
    // A width of the wrong type is a decoding error, not a rejected record, and does not fall back
    // to the default width.
    EXPECT_THROW(
        one(R"("delivery": "bell", "type": "custom", "custom": {"format": "html", "content": "x", "width": "wide"})"),
        DecodingError);
}
