/*
 * Plays the exercise page and its preview dialog on fake devices, where a test moves time itself
 * through the clock. The fixture loads the exercise list first; open then pushes the route, builds
 * the page model and makes its clip ready, which sets the count-down going. At the end of the
 * count-down, or on forward, the page has the navigator show a preview, and preview turns that
 * route's arguments into a dialog model, as QML would. Results are read from the navigator's
 * routes and arguments and from the state of the page. A call to settle stands between an action
 * and its check wherever queued work has to arrive first.
 */
#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"
#include "kelo_components/features/prescription/view/prescription_content_model.h"
#include "kelo_components/features/prescription/view/prescription_preview_dialog_model.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/services/repository_providers.h"
#include "prescriptions_fixture.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_file_cache.h"
#include "support/fake_method_channel.h"
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::api::PrescribedExercise;
using kelo::testing_support::wirePrescribedExercise;
using kelo::testing_support::wireSegment;
using nlohmann::json;
namespace platform = kelo::platform;

constexpr const char* kBase = "https://api.example.test";

// The second round gives a turn to work that was queued while the first was running.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Only the clip's address depends on the id; the tip and the name have the same audio addresses
// for every exercise. The length is in seconds, while the clock below moves in milliseconds.
PrescribedExercise exercise(int id, int seconds = 30) {
    return {.id = id,
            .name = "Exercise " + std::to_string(id),
            .recommendedDuration = seconds,
            .exerciseVideo = "https://media.test/" + std::to_string(id) + ".mp4",
            .exerciseAudioCue = "https://media.test/tip.mp3",
            .exerciseAudioName = "https://media.test/name.mp3",
            .exerciseCues = {{.id = 1, .exerciseId = id, .label = "Keep your back straight"}}};
}

// The exercise page over the list of exercises 1, 2 (Neck) and 3 (Hips), on fake devices.
class PrescriptionPlayerTest : public ::testing::Test {
protected:
    PrescriptionPlayerTest() {
        // The keys come before the list is requested, because its URL contains the address and the
        // user id.
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = kBase, .apiKey = "key-1", .userId = "user-1"});
        // An index counts through the segments in order: 0 and 1 are the Neck's exercises 1 and 2,
        // and 2 is the Hips' exercise 3.
        http->respond(
            "GET",
            std::string(kBase) +
                "/api/v1/body_segments/body_segment_exercises?user_id=user-1&exclude_all_equipment=true",
            {.status = 200,
             .headers = {{"content-type", "application/json"}},
             .body = json{{"result",
                           json::array({wireSegment(1, "Neck",
                                                    json::array({wirePrescribedExercise(1),
                                                                 wirePrescribedExercise(2)})),
                                        wireSegment(2, "Hips", json::array({wirePrescribedExercise(3)}))})}}
                         .dump()});
        // The callback does nothing; holding the subscription keeps the list loaded and watched,
        // as the list page under the exercise does. The pages find their neighbours in it.
        listPage = container.listen(prescriptionsProvider, [](const auto&) {});
        settle();
    }
    ~PrescriptionPlayerTest() override {
        // The page goes first, and what its end has queued is delivered while the fakes and the
        // container still exist.
        page.reset();
        settle();
    }

    // Opens the page for `id` at `index` and lets its clip become ready.
    void open(int id, std::optional<int> index, int seconds = 30) {
        navigator.push(routes::prescription(id, index));
        page = std::make_unique<PrescriptionContentModel>();
        // The exercise, index and flags are set before attach, in the order QML would fill in a
        // page before using it.
        page->setPrescribedExercise(QVariant::fromValue(exercise(id, seconds)));
        // A missing index becomes an invalid QVariant and not 0, since 0 is the place of the first
        // exercise.
        page->setIndex(index ? QVariant(*index) : QVariant());
        page->setProperty("showConfirmation", true);
        page->attach(container, &navigator);
        // The player is made during attach, so last() is this page's clip only from here on.
        videos->last().finishInitialization();
        // Adds no time: after it a 30-second exercise still reads "0:30".
        clock->advance(0);
        settle();
    }

    // Gives the screen and not the route name: the exercise page is "PrescriptionPage" here but
    // "prescription" in routeNames.
    QString top() const { return navigator.top().screen; }
    QVariantMap topArguments() const { return navigator.top().arguments; }
    // The preview the navigator shows, as QML would make it.
    std::unique_ptr<PrescriptionPreviewDialogModel> preview() {
        // Needs the preview to be the top route, because it reads that route's arguments. Each
        // call makes a new model whose five seconds begin when it is attached, so a test that
        // needs the count-down must keep the result.
        auto model = std::make_unique<PrescriptionPreviewDialogModel>();
        model->setPrescribedExercise(topArguments().value("prescribedExercise"));
        model->setProperty("index", topArguments().value("index"));
        model->attach(container, &navigator);
        return model;
    }

    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::FakeVideoPlayerFactory> videos =
        std::make_shared<platform::FakeVideoPlayerFactory>();
    std::shared_ptr<platform::FakeAudioPlayerFactory> audios =
        std::make_shared<platform::FakeAudioPlayerFactory>();
    std::shared_ptr<platform::FakeMethodChannel> channel = std::make_shared<platform::FakeMethodChannel>();
    std::shared_ptr<platform::FakeFileCache> files = std::make_shared<platform::FakeFileCache>();
    // Each fake is passed on as its interface type but stays shared with the member above, so a
    // test can drive the same object that the models use. The fakes must therefore be declared
    // before the container.
    kelo::reactive::Container container{
        {httpClientProvider.overrideWithValue(std::shared_ptr<platform::HttpClient>(http)),
         clockProvider.overrideWithValue(std::shared_ptr<platform::Clock>(clock)),
         videoPlayerFactoryProvider.overrideWithValue(std::shared_ptr<platform::VideoPlayerFactory>(videos)),
         audioPlayerFactoryProvider.overrideWithValue(std::shared_ptr<platform::AudioPlayerFactory>(audios)),
         fileCacheProvider.overrideWithValue(std::shared_ptr<platform::FileCache>(files)),
         methodChannelProvider.overrideWithValue(std::shared_ptr<platform::MethodChannel>(channel))}};
    kelo::reactive::Subscription listPage;
    Navigator navigator{routes::prescriptions()};
    // Declared last and so destroyed first, before the navigator it was given a pointer to.
    std::unique_ptr<PrescriptionContentModel> page;
};

TEST_F(PrescriptionPlayerTest, TheEndPreviewsTheNextExerciseAndFiveSecondsOpenIt) {
    open(2, 1);
    EXPECT_EQ(page->state().value("time").toString(), "0:30");
    EXPECT_TRUE(page->state().value("running").toBool());
    EXPECT_EQ(page->state().value("cues").toList(), QVariantList{"Keep your back straight"});

    // The whole length: 30'000 milliseconds for 30 seconds.
    clock->advance(30'000);
    settle();
    ASSERT_EQ(top(), "PrescriptionPreviewDialog");
    EXPECT_EQ(topArguments().value("index").toInt(), 2);
    auto dialog = preview();
    EXPECT_EQ(dialog->state().value("name").toString(), "Exercise 3");
    EXPECT_EQ(dialog->state().value("time").toString(), "0:05");

    // Leaves 2.5 of the 5 seconds, shown as "0:02" because the fraction is dropped. The next 2'500
    // bring the count-down to its end.
    clock->advance(2'500);
    settle();
    EXPECT_EQ(dialog->state().value("time").toString(), "0:02");
    clock->advance(2'500);
    settle();
    // Still two routes: the preview has gone, and exercise 3 has replaced exercise 2 instead of
    // lying on top of it.
    EXPECT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription"}));
    EXPECT_EQ(topArguments().value("prescribedExerciseId").toInt(), 3);
    EXPECT_EQ(topArguments().value("index").toInt(), 2);
}

// The preview plays the next exercise's clip with its own sound, so the finished clip under
// it loops on silently; it is heard again only when the preview leaves its page on top.
TEST_F(PrescriptionPlayerTest, ThePageUnderThePreviewIsSilent) {
    enum class Close { back, goToNext };
    // In the first two rows the old page is on top again and its clip must be heard; in the last
    // one another exercise has taken its place, so the old clip stays silent.
    const struct {
        const char* what;
        bool skip; // forward instead of the count-down's end
        Close close;
        int exerciseAfter; // the exercise on top once the preview has gone
        double volumeAfter;
    } rows[] = {
        {"the end, then the preview's back button", false, Close::back, 2, 1.0},
        {"forward, then the preview's back button", true, Close::back, 2, 1.0},
        {"the end, then the next exercise", false, Close::goToNext, 3, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open(2, 1);
        // Holds on to this page's own clip, since a player made later for the preview would become
        // the last in the list.
        const auto clip = videos->players().back();
        ASSERT_EQ(clip->volume(), 1.0);
        if (row.skip)
            page->tapForward();
        else
            clock->advance(30'000);
        settle();
        ASSERT_EQ(top(), "PrescriptionPreviewDialog");
        EXPECT_EQ(clip->volume(), 0.0) << "the finished clip is heard under the preview";
        // Forward pauses the clip as well, while a count-down that runs out leaves it looping.
        EXPECT_EQ(clip->isPlaying(), !row.skip) << "the finished clip keeps looping";

        auto dialog = preview();
        if (row.close == Close::back)
            dialog->back();
        else
            dialog->goToNext();
        // The model is dropped once it has asked the navigator to close it, as the dialog would be
        // when its route goes.
        dialog.reset();
        settle();
        EXPECT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription"}));
        EXPECT_EQ(topArguments().value("prescribedExerciseId").toInt(), row.exerciseAfter);
        EXPECT_EQ(clip->volume(), row.volumeAfter);
        // The old page model still exists even where its route was replaced. It goes before the
        // stack is taken back to the list, from which the next row opens its page.
        page.reset();
        while (navigator.canPop())
            navigator.pop();
    }
}

TEST_F(PrescriptionPlayerTest, ThePlayerAndThePreviewEachKeepTheDisplayOn) {
    const auto keepAwake = container.read(keepAwakeProvider);
    open(2, 1);
    EXPECT_TRUE(keepAwake->isOn());
    clock->advance(30'000);
    settle();
    ASSERT_EQ(top(), "PrescriptionPreviewDialog");
    auto dialog = preview();
    // Leaves the preview as the only one that wants the display on. The page's end must withdraw
    // the page's own request and nothing more.
    page.reset();
    EXPECT_TRUE(keepAwake->isOn()) << "the preview alone";
    dialog.reset();
    EXPECT_FALSE(keepAwake->isOn());
}

TEST_F(PrescriptionPlayerTest, TheNextExerciseTakesThePlaceOfThePageAndOfTheDialogsOverIt) {
    open(2, 1);
    // Paused, then the cue list runs the count-down on while the sound dialog is open.
    page->tapPlay();
    page->tapInfo();
    page->tapSound();
    settle();
    ASSERT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription", "KeloDialog"}));
    // No time passed before the pause, so the full 30 seconds are still to run. The preview then
    // opens on top of the sound dialog.
    clock->advance(30'000);
    settle();
    ASSERT_EQ(top(), "PrescriptionPreviewDialog");
    auto dialog = preview();
    clock->advance(5'000);
    settle();
    // Four routes have become two: the preview, the sound dialog and the page of exercise 2 all
    // gave way to exercise 3.
    EXPECT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription"}));
    EXPECT_EQ(topArguments().value("prescribedExerciseId").toInt(), 3);
    EXPECT_EQ(topArguments().value("index").toInt(), 2);
}

// The list wraps at its end: after index 2 of three exercises comes index 0.
TEST_F(PrescriptionPlayerTest, ForwardOnTheLastExercisePreviewsTheFirst) {
    open(3, 2);
    page->tapForward();
    settle();
    // Forward pauses the exercise although its time was not up.
    EXPECT_FALSE(page->state().value("running").toBool());
    ASSERT_EQ(top(), "PrescriptionPreviewDialog");
    EXPECT_EQ(topArguments().value("index").toInt(), 0);
    EXPECT_EQ(preview()->state().value("name").toString(), "Exercise 1");
}

TEST_F(PrescriptionPlayerTest, APreviewClosedByItsBackButtonNeverAdvances) {
    open(2, 1);
    page->tapForward();
    settle();
    auto dialog = preview();
    // The dialog model stays alive until the end of the test, so it is the back button that has to
    // stop its count-down, not the model's destruction.
    dialog->back();
    settle();
    // Twice the five seconds of the preview, so a count-down still running would have opened
    // exercise 3 by now.
    clock->advance(10'000);
    settle();
    EXPECT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription"}));
    EXPECT_EQ(topArguments().value("prescribedExerciseId").toInt(), 2);
    // Still paused from the skip.
    EXPECT_FALSE(page->state().value("running").toBool());
}

TEST_F(PrescriptionPlayerTest, AnIndexOutsideTheListHasNoNeighbours) {
    // The list was refetched for another user while the page was open.
    open(2, 7);
    // Index 7 lies beyond the three entries, and neither direction is cut down to the nearest
    // valid place: the double tap and forward both leave the page where it is.
    EXPECT_FALSE(page->state().value("previousEnabled").toBool());
    page->doubleTapPrevious();
    page->tapForward();
    settle();
    EXPECT_EQ(top(), "PrescriptionPage");
}

TEST_F(PrescriptionPlayerTest, DoubleTapOnPreviousOpensThePreviousExerciseInPlace) {
    open(3, 2);
    EXPECT_TRUE(page->state().value("previousEnabled").toBool());
    // Goes from index 2 to index 1, and so from the Hips back into the Neck. The route is
    // replaced, so going back from there still leads to the list.
    page->doubleTapPrevious();
    settle();
    EXPECT_EQ(navigator.routeNames(), (QStringList{"prescriptions", "prescription"}));
    EXPECT_EQ(topArguments().value("prescribedExerciseId").toInt(), 2);
    EXPECT_EQ(topArguments().value("index").toInt(), 1);
}

TEST_F(PrescriptionPlayerTest, ACustomActionReplacesThePreviewAtTheEndAndOnForward) {
    QJSEngine engine;
    // A global of the engine, so the function below can count its calls where the test can read
    // them.
    engine.globalObject().setProperty("calls", 0);
    // Opened without an index, and with 5 seconds so that one short step of the clock reaches the
    // end.
    open(2, std::nullopt, 5);
    // Set after opening: the action is read when it is due, not at start-up.
    page->setProperty("customAction", QVariant::fromValue(engine.evaluate("(function () { calls += 1 })")));
    clock->advance(5'000);
    settle();
    page->tapForward();
    settle();
    // One call came from the end of the count-down and one from forward; the exercise page stays
    // on top both times.
    EXPECT_EQ(engine.globalObject().property("calls").toInt(), 2);
    EXPECT_EQ(top(), "PrescriptionPage");
}

TEST_F(PrescriptionPlayerTest, TheLeaveConfirmationStaysLeavesOrJustCloses) {
    enum class Answer { stay, leave, close };
    // Staying resumes the count-down, leaving removes the page, and closing the dialog without an
    // answer keeps the page but leaves it paused.
    const struct {
        const char* what;
        Answer answer;
        QStringList routes;
        bool running;
        // The routes when the custom leave action ran, empty when it did not.
        QString routesWhenLeaving;
    } rows[] = {
        {"Stay and Finish", Answer::stay, {"prescriptions", "prescription"}, true, ""},
        {"Leave Anyway", Answer::leave, {"prescriptions"}, false, "prescriptions|prescription|KeloDialog"},
        {"the close button", Answer::close, {"prescriptions", "prescription"}, false, ""},
    };
    // The action arrives among the route's arguments as a plain QObject, so its trigger is called
    // by name through the meta-object.
    const auto trigger = [](const QVariant& action) {
        QObject* object = qvariant_cast<QObject*>(action);
        object->metaObject()->invokeMethod(object, "trigger");
    };
    QJSEngine engine;
    // Must come before newQObject: an object without a parent would otherwise belong to the
    // engine, whose garbage collector could delete this member of the fixture.
    QJSEngine::setObjectOwnership(&navigator, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("navigator", engine.newQObject(&navigator));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that a record from the row before cannot pass for a call in
        // this one.
        engine.globalObject().setProperty("routesWhenLeaving", "");
        open(2, 1);
        // Records the routes at the moment it is called. For "Leave Anyway" the dialog must still
        // be among them, which shows that the action runs before anything is popped.
        page->setProperty("customLeaveAction",
                          QVariant::fromValue(engine.evaluate(
                              "(function () { routesWhenLeaving = navigator.routeNames.join('|') })")));
        page->tapBack();
        settle();
        ASSERT_EQ(top(), "KeloDialog");
        EXPECT_EQ(topArguments().value("body").toString(), "LeaveConfirmationView");
        EXPECT_FALSE(page->state().value("running").toBool());
        const QVariantMap body = topArguments().value("bodyArguments").toMap();
        switch (row.answer) {
        case Answer::stay:
            // The value given to pop is the user's answer: false means stay, and true, used for
            // the other button, means leave.
            navigator.pop(false);
            break;
        case Answer::leave:
            // As the dialog body does: the opener's leave action first, then the pop.
            body.value("leaveAction").value<QJSValue>().call();
            navigator.pop(true);
            break;
        case Answer::close:
            trigger(topArguments().value("closeAction"));
            break;
        }
        settle();
        EXPECT_EQ(navigator.routeNames(), row.routes);
        EXPECT_EQ(page->state().value("running").toBool(), row.running);
        EXPECT_EQ(engine.globalObject().property("routesWhenLeaving").toString(), row.routesWhenLeaving);
        page.reset();
        while (navigator.canPop())
            navigator.pop();
    }
}

TEST_F(PrescriptionPlayerTest, TheSoundDialogPausesThenResumesWithARebuiltPlaylist) {
    open(2, 1);
    // Uses up 4 of the 30 seconds. The "0:26" at the end shows that the count-down goes on from
    // there and neither restarts nor loses time to the dialog.
    clock->advance(4'000);
    page->tapSound();
    settle();
    ASSERT_EQ(top(), "KeloDialog");
    EXPECT_EQ(topArguments().value("body").toString(), "PrescriptionAudioSettingsContent");
    EXPECT_FALSE(page->state().value("running").toBool());
    EXPECT_FALSE(audios->last().isPlaying());

    // Changed while the dialog is open; once it closes, the playlist holds the tip without the
    // name.
    container.notifier(prescriptionAudioSettingsControllerProvider)->setAudioName();
    navigator.pop(true);
    settle();
    EXPECT_TRUE(page->state().value("running").toBool());
    // The player gets the path of the cached copy and not the address on the network.
    EXPECT_EQ(audios->last().items(),
              std::vector<std::string>{platform::FakeFileCache::localPath("https://media.test/tip.mp3")});
    EXPECT_EQ(page->state().value("time").toString(), "0:26");
}

TEST_F(PrescriptionPlayerTest, TheInfoButtonTogglesTheCountdownAndTheCueList) {
    open(2, 1);
    page->tapInfo();
    settle();
    EXPECT_TRUE(page->state().value("showCues").toBool());
    EXPECT_FALSE(page->state().value("running").toBool());
    // Showing the cues stops the count-down on the page but not the clip.
    EXPECT_TRUE(videos->last().isPlaying());
    // With the cues shown the sound dialog neither pauses nor resumes anything.
    page->tapSound();
    settle();
    // The same answer resumes the exercise when the countdown is shown; here it must not.
    navigator.pop(true);
    settle();
    EXPECT_FALSE(page->state().value("running").toBool());
    page->tapInfo();
    settle();
    EXPECT_FALSE(page->state().value("showCues").toBool());
    EXPECT_TRUE(page->state().value("running").toBool());
}

} // namespace
