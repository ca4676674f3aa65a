/*
 * Checks the life of a ViewModel: attaching to a container, building a state from watched values,
 * announcing changes and letting go of what it watched. Two small models supply buildState, and
 * the fixture's container and keys manager feed them. A key change takes effect when the event
 * loop turns, so tests call processEvents between an update and reading the state, whereas an
 * explicit rebuild acts at once.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/view_model/view_model.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelo::components {
namespace {

// Watches two fields of the keys and counts its builds.
class GreetingModel : public ViewModel {
public:
    int builds = 0;
    bool failNext = false;
    int taps = 0;

    // The tap count is a plain member that nothing watches, so a new state needs an explicit
    // rebuild.
    void tap() {
        ++taps;
        rebuild();
    }
    void openAssessments() {
        // The navigator is null when the model was attached without one; the action then does
        // nothing.
        if (auto* stack = navigator())
            stack->push(routes::assessments());
    }
    using ViewModel::rebuild;

protected:
    QVariantMap buildState() override {
        ++builds;
        // Thrown before either watch is reached, so a failed build registers nothing in that run,
        // and the model must still rebuild on the next change.
        if (failNext)
            throw std::runtime_error("cannot build");
        // Selecting a single field keeps changes to other keys, such as the primary colour, from
        // causing a build.
        const std::string user =
            watch(moduleKeysManagerProvider.select([](const ModuleKeys& k) { return k.userId; }));
        const std::string page =
            watch(moduleKeysManagerProvider.select([](const ModuleKeys& k) { return k.startingPage; }));
        return {{"greeting", QString::fromStdString("Hello " + user)},
                {"page", QString::fromStdString(page)},
                {"taps", taps}};
    }
};

// Lives only while something watches it, so its presence tells whether a watcher remains.
const reactive::Provider<std::string>
    watchedUserProvider([](reactive::Ref& ref) { return ref.watch(moduleKeysManagerProvider).userId; },
                        {.autoDispose = true, .name = "watchedUserProvider"});

class UserModel : public ViewModel {
protected:
    // Watches the auto-disposed provider, so the container can be asked whether this model still
    // holds on to it.
    QVariantMap buildState() override {
        return {{"user", QString::fromStdString(watch(watchedUserProvider))}};
    }
};

class ViewModelTest : public ::testing::Test {
protected:
    reactive::Container container;
    // Initialised from the container, which therefore has to be declared first.
    std::shared_ptr<ModuleKeysManager> keys = container.notifier(moduleKeysManagerProvider);

    void update(std::string userId, std::optional<std::string> startingPage = {}) {
        keys->updateModuleKeys({.startingPage = std::move(startingPage), .userId = std::move(userId)});
    }
};

TEST_F(ViewModelTest, TheFirstStateIsThereAsSoonAsItIsAttached) {
    GreetingModel model;
    EXPECT_TRUE(model.state().isEmpty());
    model.attach(container);
    EXPECT_EQ(model.state().value("greeting").toString(), "Hello ");
    EXPECT_EQ(model.state().value("page").toString(), "splash-page");
}

TEST_F(ViewModelTest, ChangesArriveAsOneNewStatePerTurnOfTheEventLoop) {
    GreetingModel model;
    model.attach(container);
    QSignalSpy changed(&model, &ViewModel::stateChanged);
    const int buildsBefore = model.builds;

    update("ada", "minis");
    update("grace", "minis");
    EXPECT_EQ(changed.count(), 0) << "nothing before the event loop turns";
    QCoreApplication::processEvents();

    EXPECT_EQ(changed.count(), 1);
    // Two updates lead to one build, which sees just the last values: "grace" arrives and "ada" is
    // skipped.
    EXPECT_EQ(model.builds, buildsBefore + 1);
    EXPECT_EQ(model.state().value("greeting").toString(), "Hello grace");
    EXPECT_EQ(model.state().value("page").toString(), "minis");
}

TEST_F(ViewModelTest, UnwatchedFieldsAndEqualStatesStayQuiet) {
    GreetingModel model;
    model.attach(container);
    update("ada");
    // Flushes the build for "ada" before the spy and the counter are set up, so neither includes
    // it.
    QCoreApplication::processEvents();
    QSignalSpy changed(&model, &ViewModel::stateChanged);
    const int buildsBefore = model.builds;

    // The user id is repeated unchanged, which leaves the primary colour as the difference, and
    // this model does not watch that.
    keys->updateModuleKeys({.primaryColor = "#000000", .userId = "ada"});
    QCoreApplication::processEvents();
    EXPECT_EQ(model.builds, buildsBefore) << "only the watched fields rebuild";

    // This does run buildState, but the resulting map equals the current one, so no signal
    // follows.
    model.rebuild();
    EXPECT_EQ(changed.count(), 0) << "the same state is not announced";
}

TEST_F(ViewModelTest, ViewLocalValuesRebuildThroughActions) {
    GreetingModel model;
    model.attach(container);
    QSignalSpy changed(&model, &ViewModel::stateChanged);
    model.tap();
    // No event processing is needed here, as the rebuild inside tap announces its state
    // synchronously.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.state().value("taps").toInt(), 1);
}

TEST_F(ViewModelTest, AFailedBuildKeepsThePreviousStateAndTriesAgainOnTheNextChange) {
    GreetingModel model;
    model.attach(container);
    model.failNext = true;
    update("ada");
    QCoreApplication::processEvents();
    // The greeting still has no name, since the build for "ada" threw and the state from attaching
    // was kept.
    EXPECT_EQ(model.state().value("greeting").toString(), "Hello ");

    model.failNext = false;
    update("grace");
    QCoreApplication::processEvents();
    EXPECT_EQ(model.state().value("greeting").toString(), "Hello grace");
}

TEST_F(ViewModelTest, AGoneViewModelNoLongerListens) {
    auto model = std::make_unique<UserModel>();
    model->attach(container);
    update("ada");
    QCoreApplication::processEvents();
    ASSERT_EQ(model->state().value("user").toString(), "ada");
    // Shows that the provider was alive while watched; without this the final check could pass for
    // the wrong reason.
    ASSERT_TRUE(container.exists(watchedUserProvider));

    model.reset();
    update("grace");
    // Disposal of an unwatched provider may wait for the event loop, so it gets a turn before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(container.exists(watchedUserProvider)) << "what the model watched is still held";
}

TEST_F(ViewModelTest, ActionsNavigateWithTheNavigatorItWasAttachedWith) {
    Navigator navigator(routes::directory());
    GreetingModel model;
    model.attach(container, &navigator);
    model.openAssessments();
    EXPECT_EQ(navigator.routeNames(), (QStringList{"directory", "assessments"}));

    GreetingModel withoutNavigator;
    withoutNavigator.attach(container);
    EXPECT_NO_THROW(withoutNavigator.openAssessments());
}

} // namespace
} // namespace kelo::components
