/*
 * Pins down the synchronous rules of a Container: when a provider is built, rebuilt, reported to
 * listeners and dropped. Typically a build lambda counts its runs in a captured local, the test
 * changes a Counter through container.notifier, and the expectations follow at once because
 * rebuilds and notifications happen inside the call that causes them. Auto-dispose differs: its
 * check is posted, so those cases turn the event loop before looking. A subscription has to be
 * kept in a variable, since listening ends when it is destroyed.
 */
#include "gate.h"
#include "reactive/reactive.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelo::reactive;
using kelo::reactive::testing::Gate;

namespace {

// Lets posted work (auto-dispose checks) run.
void turnEventLoop() { QCoreApplication::processEvents(); }

// The smallest possible source of change. It starts at 0 in each container, and both operations go
// through setState, which notifies even when the number stays the same.
class Counter : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int value) { setState(value); }
    void increment() { setState(state() + 1); }
};

struct Profile {
    std::string name;
    int age = 0;
    bool operator==(const Profile&) const = default;
};

// Each operation replaces the whole record and carries the other field over, so a dependent that
// needs one field has to select it to avoid hearing about the other.
class ProfileNotifier : public Notifier<Profile> {
public:
    Profile build(Ref&) override { return {"Ada", 36}; }
    void rename(std::string name) { setState({std::move(name), state().age}); }
    void birthday() { setState({state().name, state().age + 1}); }
};

} // namespace

TEST(ContainerTest, ComputedValuesFollowTheNotifierTheyWatch) {
    const NotifierProvider<Counter> counter;
    int builds = 0;
    const Provider<int> doubled([&](Ref& ref) {
        ++builds;
        return ref.watch(counter) * 2;
    });
    Container container;

    EXPECT_EQ(container.read(doubled), 0);
    // The change makes doubled out of date. Of the three reads, the first builds 0 and the second
    // needs 21 * 2 = 42, while the third finds that result ready, so two builds are enough.
    container.notifier(counter)->set(21);
    EXPECT_EQ(container.read(doubled), 42);
    EXPECT_EQ(container.read(doubled), 42);
    EXPECT_EQ(builds, 2) << "a read of an up-to-date value must not rebuild it";
}

TEST(ContainerTest, ReadDoesNotSubscribe) {
    const NotifierProvider<Counter> counter;
    int builds = 0;
    const Provider<int> snapshot([&](Ref& ref) {
        ++builds;
        // read takes the current value without recording a dependency, so the 0 seen here stays in
        // the snapshot after the counter moves to 5.
        return ref.read(counter);
    });
    Container container;
    // The listener keeps the provider in use, so an unwanted dependency would show up as a second
    // build straight away.
    auto subscription = container.listen(snapshot, [](int) {});

    container.notifier(counter)->set(5);
    EXPECT_EQ(container.read(snapshot), 0);
    EXPECT_EQ(builds, 1);
}

TEST(ContainerTest, ListenersHearEachChangeWithPreviousAndNextSynchronously) {
    const NotifierProvider<Counter> counter;
    Container container;
    std::vector<std::pair<int, int>> heard;
    // A callback with two parameters receives the old and the new value, while the other tests
    // pass one parameter and get just the new one.
    auto subscription = container.listen(counter, [&](int previous, int next) { heard.emplace_back(previous, next); });

    container.notifier(counter)->set(1);
    container.notifier(counter)->increment();
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));

    // After cancel the counter still goes from 2 to 3, but the list keeps its two pairs.
    subscription.cancel();
    container.notifier(counter)->increment();
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ContainerTest, NotifierSetAlwaysNotifiesButEqualComputedValuesDoNot) {
    const NotifierProvider<Counter> counter;
    // Turns many counter values into the same result. The numbers 0, 0 and 2 all give true and 3
    // gives false, so three changes of the counter make one change of parity.
    const Provider<bool> isEven([&](Ref& ref) { return ref.watch(counter) % 2 == 0; });
    Container container;
    int counterHeard = 0;
    int parityHeard = 0;
    auto a = container.listen(counter, [&](int) { ++counterHeard; });
    auto b = container.listen(isEven, [&](bool) { ++parityHeard; });

    container.notifier(counter)->set(0); // same value, replaced anyway
    container.notifier(counter)->set(2); // parity unchanged
    container.notifier(counter)->set(3); // parity changes
    EXPECT_EQ(counterHeard, 3);
    EXPECT_EQ(parityHeard, 1);
}

TEST(ContainerTest, DiamondRecomputesItsBottomOncePerChangeAndNeverSeesMixedInputs) {
    const NotifierProvider<Counter> top;
    const Provider<int> left([&](Ref& ref) { return ref.watch(top) + 1; });
    const Provider<int> right([&](Ref& ref) { return ref.watch(top) * 10; });
    int bottomBuilds = 0;
    std::vector<std::pair<int, int>> seen;
    const Provider<int> bottom([&](Ref& ref) {
        ++bottomBuilds;
        // Both branches are watched, so one change of top reaches this build along two paths. It
        // must wait until left and right are both recomputed, otherwise it would run twice and see
        // a mixed pair.
        const int l = ref.watch(left);
        const int r = ref.watch(right);
        seen.emplace_back(l, r);
        return l + r;
    });
    Container container;
    std::vector<int> heard;
    auto subscription = container.listen(bottom, [&](int value) { heard.push_back(value); });
    ASSERT_EQ(bottomBuilds, 1);

    container.notifier(top)->set(1);
    container.notifier(top)->set(2);

    // One build comes from listen and one from each of the two changes.
    EXPECT_EQ(bottomBuilds, 3);
    // For top = 1 the sides are 2 and 10, which sum to 12. For top = 2 they are 3 and 20, which
    // sum to 23.
    EXPECT_EQ(heard, (std::vector<int>{12, 23}));
    for (auto [l, r] : seen) {
        // Both sides come from the same top, so undoing left's + 1 and multiplying by 10 must give
        // right. A half-updated pair such as (2, 0) would yield 10 against 0.
        EXPECT_EQ((l - 1) * 10, r) << "bottom saw one side updated and the other not";
    }
}

TEST(ContainerTest, ListenersAreToldAfterEveryDependentIsUpToDate) {
    const NotifierProvider<Counter> source;
    const Provider<int> derived([&](Ref& ref) { return ref.watch(source) * 100; });
    Container container;
    // Keeps derived active, so it belongs to the dependents that have to be recomputed when source
    // changes.
    auto keepDerived = container.listen(derived, [](int) {});
    std::vector<int> derivedSeenBySourceListener;
    // Reads another provider from inside a notification. If listeners were told before dependents
    // were updated, this could record the old 0 instead of 7 * 100 = 700.
    auto subscription = container.listen(source, [&](int) { derivedSeenBySourceListener.push_back(container.read(derived)); });

    container.notifier(source)->set(7);
    EXPECT_EQ(derivedSeenBySourceListener, std::vector<int>{700});
}

TEST(ContainerTest, SelectRebuildsDependentsOnlyWhenTheSelectedFieldChanges) {
    const NotifierProvider<ProfileNotifier> profile;
    int builds = 0;
    const Provider<std::string> greeting([&](Ref& ref) {
        ++builds;
        // The dependency is on the selected name and not on the whole record, so a new Profile
        // with the same name leaves the greeting alone.
        return "Hello " + ref.watch(profile.select([](const Profile& p) { return p.name; }));
    });
    Container container;
    auto subscription = container.listen(greeting, [](const std::string&) {});
    std::vector<int> agesHeard;
    auto ageListener = container.listen(profile.select([](const Profile& p) { return p.age; }),
                                        [&](int age) { agesHeard.push_back(age); });

    // The age goes from 36 to 37, which the age listener hears and the greeting ignores. The
    // rename below does the reverse, because it carries 37 over unchanged.
    container.notifier(profile)->birthday();
    EXPECT_EQ(builds, 1) << "an age change rebuilt a dependent that only selected the name";
    container.notifier(profile)->rename("Grace");
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(container.read(greeting), "Hello Grace");
    EXPECT_EQ(agesHeard, std::vector<int>{37});
}

TEST(ContainerTest, AutoDisposeProviderIsDroppedAfterItsLastListenerAndRebuiltOnNextUse) {
    int builds = 0;
    int disposals = 0;
    const Provider<int> scoped(
        [&](Ref& ref) {
            ++builds;
            // Registered during the build and run when the result of that build is thrown away, so
            // disposals counts dropped elements and not cancelled listeners.
            ref.onDispose([&] { ++disposals; });
            return builds;
        },
        {.autoDispose = true});
    Container container;

    auto first = container.listen(scoped, [](int) {});
    auto second = container.listen(scoped, [](int) {});
    first.cancel();
    turnEventLoop();
    EXPECT_TRUE(container.exists(scoped)) << "dropped while a listener remained";

    // For a moment there is no listener left, but the check runs with the next turn of the event
    // loop and by then finds the third one.
    second.cancel();
    // Leaving and coming back within one turn of the event loop keeps the value.
    auto third = container.listen(scoped, [](int) {});
    turnEventLoop();
    EXPECT_EQ(builds, 1);

    third.cancel();
    turnEventLoop();
    EXPECT_FALSE(container.exists(scoped));
    EXPECT_EQ(disposals, 1);

    // The drop discarded the old value, so this read builds a second time and returns the new
    // count.
    EXPECT_EQ(container.read(scoped), 2);
}

TEST(ContainerTest, KeepAliveProviderSurvivesWithoutListeners) {
    int builds = 0;
    // Without the autoDispose option a provider stays in its container after its last listener
    // leaves, so the later read still gets the 1 of the first build.
    const Provider<int> kept([&](Ref&) { return ++builds; });
    Container container;
    {
        auto subscription = container.listen(kept, [](int) {});
    }
    turnEventLoop();
    EXPECT_TRUE(container.exists(kept));
    EXPECT_EQ(container.read(kept), 1);
}

TEST(ContainerTest, AutoDisposeDependencyLivesAsLongAsItsWatcher) {
    const Provider<int> inner([](Ref&) { return 1; }, {.autoDispose = true});
    // By watching inner, outer counts as its user. Inner has no listener of its own and would
    // otherwise be dropped at the first turn of the event loop.
    const Provider<int> outer([&](Ref& ref) { return ref.watch(inner) + 1; }, {.autoDispose = true});
    Container container;
    auto subscription = container.listen(outer, [](int) {});
    turnEventLoop();
    EXPECT_TRUE(container.exists(inner));

    subscription.cancel();
    // Dropping outer takes away the last user of inner, and the one turn has to be enough for both
    // to go.
    turnEventLoop();
    EXPECT_FALSE(container.exists(outer));
    EXPECT_FALSE(container.exists(inner));
}

TEST(ContainerTest, InvalidateRebuildsWatchedProvidersAndRunsOnDispose) {
    int builds = 0;
    std::vector<std::string> events;
    const Provider<int> source([&](Ref& ref) {
        // The number is kept in a local and captured by value, so the dispose message names the
        // build it belongs to. Capturing builds instead would report whatever the count is when
        // the callback runs.
        const int build = ++builds;
        ref.onDispose([&events, build] { events.push_back("dispose " + std::to_string(build)); });
        return build;
    });
    Container container;
    std::vector<int> heard;
    auto subscription = container.listen(source, [&](int value) {
        heard.push_back(value);
        events.push_back("heard " + std::to_string(value));
    });

    container.invalidate(source);
    EXPECT_EQ(heard, std::vector<int>{2});
    // The old build is cleaned up before listeners hear the new value, and the first value is
    // missing because listen does not report it.
    EXPECT_EQ(events, (std::vector<std::string>{"dispose 1", "heard 2"}));
}

TEST(ContainerTest, InvalidatingAnUnwatchedProviderRebuildsItOnTheNextRead) {
    int builds = 0;
    const Provider<int> source([&](Ref&) { return ++builds; });
    Container container;
    EXPECT_EQ(container.read(source), 1);
    container.invalidate(source);
    // An invalidation without listeners merely marks the value as stale. The rebuild waits for the
    // next read, which then returns 2.
    EXPECT_EQ(builds, 1) << "nobody watches it, so nothing should rebuild yet";
    EXPECT_EQ(container.read(source), 2);
}

TEST(ContainerTest, RefListenLastsAsLongAsTheBuild) {
    const NotifierProvider<Counter> counter;
    std::vector<int> heard;
    const NotifierProvider<Counter> trigger;
    const Provider<int> watcher([&](Ref& ref) {
        // This listener belongs to the current build and does not make the provider depend on
        // counter. A change of counter is passed to the callback without a rebuild.
        ref.listen(counter, [&](int value) { heard.push_back(value); });
        return ref.watch(trigger);
    });
    Container container;
    auto subscription = container.listen(watcher, [](int) {});

    container.notifier(counter)->set(1);
    // If the old listener survived the rebuild, the next change would be heard twice and the list
    // would read 1, 2, 2.
    container.notifier(trigger)->set(1); // rebuild: the old listen ends, a new one starts
    container.notifier(counter)->set(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST(ContainerTest, BuildFailureIsRethrownOnRead) {
    const NotifierProvider<Counter> counter;
    const Provider<int> checked([&](Ref& ref) {
        // The watch comes before the throw, so even a failed build depends on the counter. That is
        // how the change to 4 triggers a new build and clears the failure.
        const int value = ref.watch(counter);
        if (value < 0) {
            throw std::invalid_argument("negative");
        }
        return value;
    });
    Container container;
    auto subscription = container.listen(checked, [](int) {});
    // The build fails inside this call, yet set itself does not throw. The exception is kept and
    // surfaces when the value is read.
    container.notifier(counter)->set(-1);
    EXPECT_THROW(container.read(checked), std::invalid_argument);
    container.notifier(counter)->set(4);
    EXPECT_EQ(container.read(checked), 4);
}

TEST(ContainerTest, SelfWatchIsReportedNotLooped) {
    // The build reaches its own provider through a pointer that is filled in once the provider
    // exists. The build does not run before the first read, so it finds the pointer set.
    const Provider<int>* self = nullptr;
    const Provider<int> loop([&](Ref& ref) { return ref.watch(*self) + 1; });
    self = &loop;
    Container container;
    EXPECT_THROW(container.read(loop), CircularDependencyError);
}

TEST(ContainerTest, NotifierStateChangesMadeByListenersAreDeliveredInTheSameCall) {
    const NotifierProvider<Counter> first;
    const NotifierProvider<Counter> second;
    Container container;
    // Changes a second notifier while the first is still notifying. The outer set must not return
    // before this inner change is delivered, since 4 * 2 = 8 is expected right after it.
    auto forward = container.listen(first, [&](int value) { container.notifier(second)->set(value * 2); });
    std::vector<int> heard;
    auto subscription = container.listen(second, [&](int value) { heard.push_back(value); });

    container.notifier(first)->set(4);
    EXPECT_EQ(heard, std::vector<int>{8});
}

TEST(ContainerTest, FireImmediatelyReportsTheCurrentValue) {
    const NotifierProvider<Counter> counter;
    Container container;
    std::vector<int> heard;
    // The final argument asks for a call with the current value during listen itself, so the 0
    // from the build is heard without any change.
    auto subscription = container.listen(counter, [&](int value) { heard.push_back(value); }, true);
    EXPECT_EQ(heard, std::vector<int>{0});
}
