// Receiver lists (no duplicates, registration order, a pass over a copy)
// and the managers' one instance each.
#include "editors/figure/figure_events.h"

#include <gtest/gtest.h>

#include <functional>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_singleton.h"

namespace {

// Records who was told and in what order. The id is logged before the callback runs, so the log
// keeps the order of the pass even when the callback changes the list. OnIdle uses log unchecked,
// so a test that notifies must set it first.
struct idle_receiver : ZpWindowEventReceiver {
    std::vector<int>* log = nullptr;
    int id = 0;
    std::function<void()> during;
    void OnIdle() override {
        log->push_back(id);
        if (during) during();
    }
};

// EXPECT_EQ is a template and cannot deduce a type from a bare braced list, so this turns the list
// into a vector.
std::vector<ZpEventReceiver*> of(std::initializer_list<ZpEventReceiver*> l) {
    return l;
}

void idle(ZpEventReceiverList& list) {
    list.Notify<ZpWindowEventReceiver>([](ZpWindowEventReceiver& r) { r.OnIdle(); });
}

}  // namespace

TEST(FigureEvents, ListsKeepOneEntryEachInRegistrationOrder) {
    idle_receiver a, b, c;
    ZpEventReceiverList list;
    list.Add(&a);
    list.Add(&b);
    // The second Add of a must neither append it again nor move it behind b.
    list.Add(&a);
    EXPECT_EQ(list.GetReceivers(), of({&a, &b}));
    // c was never added, so removing it has to leave the list as it is.
    list.Remove(&c);
    EXPECT_EQ(list.GetReceivers(), of({&a, &b}));
    list.Add(&c);
    list.Remove(&a);
    EXPECT_EQ(list.GetReceivers(), of({&b, &c}));
}

TEST(FigureEvents, APassReachesWhoWasRegisteredWhenItBegan) {
    std::vector<int> log;
    idle_receiver a, b, c;
    a.log = b.log = c.log = &log;
    a.id = 1;
    b.id = 2;
    c.id = 3;
    ZpEventReceiverList list;
    list.Add(&a);
    list.Add(&b);
    // a removes itself and adds c while it is told: a hears this pass, c not.
    a.during = [&] {
        list.Remove(&a);
        list.Add(&c);
    };
    idle(list);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    log.clear();
    // By now the list is b, c. Since a is gone its callback does not run again, and c hears its
    // first pass.
    idle(list);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST(FigureEvents, ManagersAreOneInstanceUntilTheExit) {
    // Starts without an instance, whatever ran earlier in this process.
    ZpSingleton<ZmModelManager>::Destroy();
    EXPECT_FALSE(ZpSingleton<ZmModelManager>::Exists());
    // GetInstance makes the instance on demand, as Exists was false just before.
    ZmModelManager* first = ZmModelManager::GetInstance();
    EXPECT_EQ(ZmModelManager::GetInstance(), first);
    EXPECT_EQ(ZmModelManager::GetObjectDatabase(), first->GetDatabase());
    ZpSingleton<ZmModelManager>::Destroy();
    EXPECT_FALSE(ZpSingleton<ZmModelManager>::Exists());
}
