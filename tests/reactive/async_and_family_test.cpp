/*
 * Checks how asynchronous providers, families and overrides behave when a build finishes late,
 * fails, is superseded or loses its scope. Where timing matters, the container overrides
 * gateProvider with a Gate owned by the test, the build awaits that gate, and the test opens or
 * fails it to choose the moment the build resumes. Listeners turn what they hear into short texts
 * through describe, so a whole history compares as one list. Gates are declared before the
 * container and heard before the subscription, because both are reached by pointer or reference
 * until those are gone.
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

void turnEventLoop() { QCoreApplication::processEvents(); }

// Tests hand their gate to coroutine builds through a provider, the way the module hands
// in its HTTP client: coroutine lambdas must not capture.
const Provider<Gate<int>*> gateProvider([](Ref&) -> Gate<int>* { throw std::logic_error("override me"); });

// Ref is taken by value so the coroutine frame owns its copy. A reference parameter would still
// point at the caller's object after the first suspension.
const FutureProvider<int> loadedNumber([](Ref ref) -> QCoro::Task<int> {
    // The gate is watched rather than read, so invalidating gateProvider starts this build again
    // with whatever gate is current by then.
    Gate<int>* gate = ref.watch(gateProvider);
    co_return co_await gate->wait();
});

// Loading is tested before error, so a reload that follows a failure reads as loading. A value
// kept from an earlier build is appended in any state, which gives texts such as "loading 1" or
// "error 1".
std::string describe(const AsyncValue<int>& value) {
    std::string text = value.isLoading() ? "loading" : value.hasError() ? "error" : "data";
    if (value.hasValue()) {
        text += " " + std::to_string(value.value());
    }
    return text;
}

class Counter : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int value) { setState(value); }
};

class LoadedCounter : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build(Ref ref) override {
        Gate<int>* gate = ref.watch(gateProvider);
        co_return co_await gate->wait();
    }
    // Works on the value already held, so the tests call it after the build has delivered one.
    void add(int amount) { setState(AsyncValue<int>::data(state().value() + amount)); }
};

// Serves as a family key, which takes both the equality here and the hash below: two separately
// made queries with the same text and page have to find the same member.
struct Query {
    std::string text;
    int page = 0;
    bool operator==(const Query&) const = default;
};

} // namespace

template <>
struct std::hash<Query> {
    // Equal queries hash equally because both fields enter the hash and nothing else does.
    // Different queries may collide, and the equality operator then tells them apart.
    std::size_t operator()(const Query& q) const noexcept { return std::hash<std::string>{}(q.text) ^ q.page; }
};

TEST(AsyncProviderTest, LoadsThenKeepsThePreviousValueWhileReloadingAndOnError) {
    Gate<int> first;
    Gate<int> second;
    Gate<int> third;
    Gate<int>* current = &first;
    Container container({gateProvider.overrideWith([&](Ref&) { return current; })});
    std::vector<std::string> heard;
    // Listening starts the first build, but the loading state it begins with is not reported, so
    // the history starts with "data 1".
    auto subscription = container.listen(loadedNumber, [&](const AsyncValue<int>& v) { heard.push_back(describe(v)); });

    EXPECT_EQ(describe(container.read(loadedNumber)), "loading");
    first.open(1);
    // The gate is swapped before the invalidation because the listened provider rebuilds inside
    // that call and picks up its gate there. Swapped afterwards, the rebuild would find the gate
    // that is already open.
    current = &second;
    container.invalidate(gateProvider); // reloads what watches it
    EXPECT_EQ(describe(container.read(loadedNumber)), "loading 1");
    // The failure adds an error to the state without removing the 1, hence "error 1". The next
    // reload still carries that 1 until the third gate delivers 3.
    second.fail("offline");
    current = &third;
    container.invalidate(gateProvider);
    third.open(3);

    EXPECT_EQ(heard, (std::vector<std::string>{"data 1", "loading 1", "error 1", "loading 1", "data 3"}));
    EXPECT_FALSE(container.read(loadedNumber).hasError()) << "fresh data must clear the old error";
}

TEST(AsyncProviderTest, InvalidatedMidBuildNeverPublishesTheStaleResult) {
    Gate<int> slow;
    Gate<int> fast;
    Gate<int>* current = &slow;
    Container container({gateProvider.overrideWith([&](Ref&) { return current; })});
    std::vector<std::string> heard;
    auto subscription = container.listen(loadedNumber, [&](const AsyncValue<int>& v) { heard.push_back(describe(v)); });

    current = &fast;
    container.invalidate(gateProvider);
    // Opening the newer gate first lets the second build publish 2 while the first is still
    // suspended. When slow opens, the first build resumes and returns 1, which must reach neither
    // the state nor the listener.
    fast.open(2);
    slow.open(1); // the superseded build finishes last

    EXPECT_EQ(describe(container.read(loadedNumber)), "data 2");
    // The single "loading" comes from the restart, since the start made by listen is not reported.
    EXPECT_EQ(heard, (std::vector<std::string>{"loading", "data 2"}));
}

TEST(AsyncProviderTest, DisposedMidBuildDropsTheResult) {
    Gate<int> gate;
    const FutureProvider<int> scoped(
        [](Ref ref) -> QCoro::Task<int> { co_return co_await ref.watch(gateProvider)->wait(); }, {.autoDispose = true});
    Container container({gateProvider.overrideWithValue(&gate)});
    {
        // The inner block ends the subscription while the build is still waiting at the gate.
        // Disposal is posted rather than immediate, so the event loop has to turn before the
        // provider is gone.
        auto subscription = container.listen(scoped, [](const AsyncValue<int>&) {});
    }
    turnEventLoop();
    ASSERT_FALSE(container.exists(scoped));
    gate.open(5); // resumes the abandoned build: it must not resurrect anything
    EXPECT_FALSE(container.exists(scoped));
}

// Sits at namespace scope so the coroutine lambdas below can name it without a capture. Its state
// belongs to each container, so a 7 set in one test does not show in the next, which starts at 0
// again.
const NotifierProvider<Counter> userId;

TEST(AsyncProviderTest, ReloadsWhenAWatchedProviderChanges) {
    const FutureProvider<std::string> greeting([](Ref ref) -> QCoro::Task<std::string> {
        const int id = ref.watch(userId);
        co_return "user " + std::to_string(id);
    });
    Container container;
    std::vector<std::string> heard;
    // value() is called here on anything that is not loading, which fits a build that does not
    // fail.
    auto subscription = container.listen(greeting, [&](const AsyncValue<std::string>& v) {
        heard.push_back(v.isLoading() ? "loading" : v.value());
    });

    container.notifier(userId)->set(7);
    // A build that finishes without suspending goes straight to its value.
    EXPECT_EQ(heard, (std::vector<std::string>{"user 7"}));
}

TEST(AsyncProviderTest, AChangeOfWhatIsWatchedAfreshReloadsWithoutTheLastValue) {
    const FutureProvider<int> perUser([](Ref ref) -> QCoro::Task<int> {
        // watchAfresh marks this dependency as one whose change makes the old value meaningless,
        // while the plain watch of the gate below lets a reload keep it.
        const int user = ref.watchAfresh(userId.select([](const int& id) { return id; }));
        Gate<int>* gate = ref.watch(gateProvider);
        // The user number makes the source of a result visible: user 0 with answer 1 gives 1, and
        // user 7 with answer 2 gives 702.
        co_return user * 100 + co_await gate->wait();
    });
    Gate<int> first;
    Gate<int> second;
    Gate<int>* current = &first;
    Container container({gateProvider.overrideWith([&](Ref&) { return current; })});
    std::vector<std::string> heard;
    auto subscription = container.listen(perUser, [&](const AsyncValue<int>& v) { heard.push_back(describe(v)); });

    first.open(1);
    current = &second;
    container.invalidate(gateProvider); // a plain rebuild keeps the value
    // The plain rebuild is still waiting on second at this point and shows "loading 1". Changing
    // the user restarts it and drops the 1, so the listener hears a bare "loading".
    container.notifier(userId)->set(7);
    second.open(2);

    EXPECT_EQ(heard, (std::vector<std::string>{"data 1", "loading 1", "loading", "data 702"}));
}

TEST(AsyncProviderTest, BuildFailureBecomesAnErrorState) {
    const FutureProvider<int> failing([](Ref) -> QCoro::Task<int> {
        throw std::runtime_error("no service");
        // Never reached, but the co_return keyword makes the lambda a coroutine. Without it the
        // exception would leave the call itself instead of travelling through the returned task.
        co_return 0;
    });
    Container container;
    const auto value = container.read(failing);
    ASSERT_TRUE(value.hasError());
    EXPECT_THROW(value.value(), std::runtime_error);
}

TEST(AsyncNotifierTest, BuildsAsynchronouslyThenItsOperationsReplaceTheState) {
    Gate<int> gate;
    const AsyncNotifierProvider<LoadedCounter> counter;
    Container container({gateProvider.overrideWithValue(&gate)});
    std::vector<std::string> heard;
    auto subscription = container.listen(counter, [&](const AsyncValue<int>& v) { heard.push_back(describe(v)); });

    gate.open(10);
    // The gate was opened first because add reads the current value: 10 from the build plus 5
    // gives 15.
    container.notifier(counter)->add(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"data 10", "data 15"}));
}

TEST(FamilyTest, EqualKeysAddressOneMember) {
    int builds = 0;
    // Capturing builds is fine here because this build is a plain function that finishes before it
    // returns, unlike the coroutine builds above.
    const auto search = Provider<std::string>::family<Query>([&](Ref&, const Query& q) {
        ++builds;
        return q.text + "#" + std::to_string(q.page);
    });
    Container container;

    EXPECT_EQ(container.read(search(Query{"squat", 1})), "squat#1");
    EXPECT_EQ(container.read(search(Query{"squat", 1})), "squat#1");
    EXPECT_EQ(builds, 1) << "an equal record made a second member";
    EXPECT_EQ(container.read(search(Query{"squat", 2})), "squat#2");
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(container.exists(search(Query{"squat", 2})));
    // Asking whether a member exists must not create it, so a key that was never read answers
    // false.
    EXPECT_FALSE(container.exists(search(Query{"lunge", 2})));

    container.invalidate(search(Query{"squat", 1}));
    EXPECT_EQ(container.read(search(Query{"squat", 2})), "squat#2");
    EXPECT_EQ(builds, 2) << "invalidating one member touched another";
}

TEST(FamilyTest, AsyncFamilyMembersLoadFromTheirKey) {
    const auto doubled =
        FutureProvider<int>::family<int>([](Ref, int key) -> QCoro::Task<int> { co_return key * 2; });
    Container container;
    // The key is a by-value parameter and so lives in the coroutine frame. The build never
    // suspends, so the first read already holds 4 * 2 = 8.
    EXPECT_EQ(container.read(doubled(4)).value(), 8);
    EXPECT_EQ(container.read(doubled(5)).value(), 10);
}

TEST(FamilyTest, NotifierFamilyMembersAreBuiltFromTheirKey) {
    // Receives the family key through its constructor and keeps it in from, so a build returns the
    // member's own starting number.
    struct Start : Notifier<int> {
        explicit Start(int initial)
            : from(initial) {}
        int build(Ref&) override { return from; }
        void bump() { setState(state() + 1); }
        int from;
    };
    const auto counters = NotifierProvider<Start>::family<int>();
    Container container;
    // The bump moves member 10 to 11. Member 20 is built separately by the read further down and
    // keeps its own start.
    container.notifier(counters(10))->bump();
    EXPECT_EQ(container.read(counters(10)), 11);
    EXPECT_EQ(container.read(counters(20)), 20);
}

TEST(OverrideTest, ScopeOverridesOneProviderAndWhatDeclaresItAsDependency) {
    const Provider<std::string> currentItem([](Ref&) { return std::string("none"); });
    int sharedBuilds = 0;
    const Provider<int> shared([&](Ref&) { return ++sharedBuilds; });
    // Declaring currentItem as a dependency is what gives each scope its own label. The shared
    // provider declares none, so both scopes use a single element and sharedBuilds stays at 1.
    const Provider<std::string> label([&](Ref& ref) { return "item " + ref.watch(currentItem); },
                                      {.dependencies = {currentItem.origin()}});
    Container root;
    Container first(root, {currentItem.overrideWithValue("a")});
    Container second(root, {currentItem.overrideWithValue("b")});

    EXPECT_EQ(first.read(label), "item a");
    EXPECT_EQ(second.read(label), "item b");
    EXPECT_EQ(root.read(label), "item none");
    EXPECT_EQ(first.read(shared), second.read(shared));
    EXPECT_EQ(sharedBuilds, 1) << "a provider that does not depend on the override must be shared";
}

TEST(OverrideTest, FamilyOverrideReplacesEveryMember) {
    const auto lookup = Provider<std::string>::family<int>([](Ref&, const int& id) { return "real " + std::to_string(id); });
    Container container({lookup.overrideWith([](const int& id) {
        // The outer lambda picks a build for a key and the inner one runs later, so id is captured
        // by value. A captured reference could outlive the key it refers to.
        return Provider<std::string>::Build([id](Ref&) { return "fake " + std::to_string(id); });
    })});
    EXPECT_EQ(container.read(lookup(3)), "fake 3");
}

TEST(OverrideTest, ScopedElementsAreDroppedWithTheScope) {
    const NotifierProvider<Counter> counter;
    const Provider<int> item([](Ref&) { return 0; });
    const Provider<int> sum([&](Ref& ref) { return ref.watch(counter) + ref.watch(item); },
                            {.dependencies = {item.origin()}});
    Container root;
    std::vector<int> heard;
    {
        Container scope(root, {item.overrideWithValue(100)});
        // Declared after scope and therefore destroyed before it, so the subscription ends while
        // its container is still alive.
        auto subscription = scope.listen(sum, [&](int value) { heard.push_back(value); });
        // The notifier lives in the root while sum lives in the scope, so the change crosses into
        // the child: 1 + 100 = 101. Had the watcher survived the block, the later set(2) would add
        // 102.
        root.notifier(counter)->set(1);
    }
    root.notifier(counter)->set(2); // the scope's watcher is gone: nothing may touch it
    EXPECT_EQ(heard, std::vector<int>{101});
}
