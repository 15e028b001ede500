// The deferred refresh every view uses: requests and will-change notices before a turn of the loop
// give one refresh, a notice during the refresh gives the next one, and nothing runs for a gone owner.
#include "NorviEditorEngine/Views/QueuedRefresh.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace norvi::editor;

namespace {

class Model : public kadro::ObservableObject {
public:
    void change() { objectWillChange(); }
};

class QueuedRefreshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtests::viewApplication(); }
    static void turn() { QCoreApplication::sendPostedEvents(); }

    Model model;
    int refreshes = 0;
};

TEST_F(QueuedRefreshTest, RequestsAndNoticesOfOneTurnGiveOneRefresh) {
    QObject owner;
    QueuedRefresh asked(&owner, [&] { ++refreshes; });
    asked.request();
    asked.request();
    EXPECT_TRUE(asked.isPending());
    EXPECT_EQ(refreshes, 0) << "never inside the request";
    turn();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(asked.isPending());

    QueuedRefresh observing(model, &owner, [&] { ++refreshes; });
    model.change();
    model.change();
    observing.request();
    turn();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(QueuedRefreshTest, ANoticeDuringTheRefreshQueuesTheNext) {
    QObject owner;
    QueuedRefresh refresh(model, &owner, [&] {
        if (++refreshes == 1) model.change();
    });
    model.change();
    turn();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(refresh.isPending());
    turn();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(QueuedRefreshTest, NothingRunsForAGoneOwnerOrAfterTheRefreshIsGone) {
    auto owner = std::make_unique<QObject>();
    QueuedRefresh refresh(model, owner.get(), [&] { ++refreshes; });
    model.change();
    owner.reset(); // the queued call goes with its owner
    turn();
    model.change();
    refresh.request();
    turn();
    EXPECT_EQ(refreshes, 0);

    QObject kept;
    {
        QueuedRefresh gone(model, &kept, [&] { ++refreshes; });
    }
    model.change(); // no longer observed
    turn();
    EXPECT_EQ(refreshes, 0);
}

} // namespace
