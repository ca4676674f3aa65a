/*
 * Runs a HealthScorePageModel against scripted HTTP answers and checks the state map it offers to
 * the screen. A test registers a user's two answers with serve, makes that user current through
 * the module keys, and then attaches the model, whose requests carry the user id in their URL. The
 * container, the fake client and the navigator are shared by all models of one test, so the table
 * tests take a fresh user id for each row. Changes after attaching travel through the Qt event
 * loop, so a test runs processEvents before it reads a changed state.
 */
#include "kelo_components/features/health_score/view/health_score_page_model.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"

#include <QColor>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using namespace kelo::components;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using nlohmann::json;

// Serves both as the configured service address and as the start of every scripted URL, so the two
// agree.
const std::string base = "https://api.example.test";

// The body goes out as serialised text, so a null score reaches the model as a JSON null and not
// as a missing field.
HttpResponse answer(json body) {
    return {.status = 200, .headers = {{"content-type", "application/json"}}, .body = body.dump()};
}

// Flags on the wire, labelled "Segment <id>" from id 1 on, with these statuses.
json wireFlags(const std::vector<std::string>& statuses, int firstId = 1) {
    // Starts as an explicit array: a default json is null, and with no statuses nothing would turn
    // it into the empty list [].
    json list = json::array();
    int id = firstId;
    for (const auto& status : statuses) {
        list.push_back(
            {{"body_segment_id", id}, {"status", status}, {"label", "Segment " + std::to_string(id)}});
        ++id;
    }
    return list;
}

class HealthScorePageModelTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the container can already take the
    // keys.
    HealthScorePageModelTest() { setUser("user-1"); }
    // Delivers queued work while the container, client and navigator still exist; the members go
    // only after this body.
    ~HealthScorePageModelTest() override { QCoreApplication::processEvents(); }

    void setUser(const std::string& userId) {
        // Address and key are the same in every call, so a change of user is all that a model can
        // react to.
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = "key-1", .userId = userId});
    }

    // Both answers are needed for a page with data. The user id is part of each URL, so several
    // users can be served side by side.
    void serve(const std::string& user, json score, json flags) {
        http->respond("GET", base + "/api/v1/movement_health/score?user_id=" + user,
                      answer({{"success", true}, {"result", {{"movement_health_score", score}}}}));
        // Here result is the list itself, while the score sits one level deeper, under
        // movement_health_score.
        http->respond("GET", base + "/api/v1/body_segments/user_body_flags?user_id=" + user,
                      answer({{"success", true}, {"result", flags}}));
    }

    // Gives an empty list when the state has no rows, as while loading or after an error, since a
    // missing value converts to an empty list.
    static QStringList labels(const HealthScorePageModel& model) {
        QStringList shown;
        for (const QVariant& row : model.state().value("rows").toList())
            shown.append(row.toMap().value("label").toString());
        return shown;
    }

    // The labels wireFlags gives to the same ids: from 11 with a count of 2 it returns "Segment
    // 11" and "Segment 12", and with a count of 0 nothing.
    static QStringList segments(int from, int count) {
        QStringList names;
        for (int id = from; id < from + count; ++id)
            names.append(QString("Segment %1").arg(id));
        return names;
    }

    // Declared before the container, whose initialiser shares it; the tests keep this handle to
    // script answers and count requests.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    kelo::reactive::Container container{
        {httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
    Navigator navigator{routes::healthScore()};
};

TEST_F(HealthScorePageModelTest, ShortListsShowWholeAndLongOnesOfferToExpand) {
    // Four flags appear whole, with no toggle; seven are cut to the first three and can be
    // expanded.
    const struct {
        int flags;
        int rows;
        bool canExpand;
    } cases[] = {{0, 0, false}, {4, 4, false}, {7, 3, true}};
    int user = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.flags) + " flags");
        const std::string userId = "user-row-" + std::to_string(++user);
        serve(userId, 64, wireFlags(std::vector<std::string>(static_cast<std::size_t>(row.flags), "RED")));
        setUser(userId);
        // Lives for one row only, so no earlier model is still attached when the next row changes
        // the user.
        HealthScorePageModel model;
        // The answers are already registered, so the data is there when attach returns and the
        // state can be read without running the event loop.
        model.attach(container, &navigator);

        EXPECT_EQ(model.state().value("phase"), "data");
        EXPECT_EQ(model.state().value("score"), "64");
        EXPECT_EQ(labels(model), segments(1, row.rows));
        EXPECT_EQ(model.state().value("canExpand").toBool(), row.canExpand);
        EXPECT_FALSE(model.state().value("seeAll").toBool()) << "the heading shows";
    }
}

TEST_F(HealthScorePageModelTest, SeeAllShowsEveryFlagAndSeeLessTheFirstThreeAgain) {
    serve("user-1", 64, wireFlags({"RED", "YELLOW", "GREEN", "RED", "RED", "GREEN", "YELLOW"}));
    HealthScorePageModel model;
    model.attach(container, &navigator);
    ASSERT_EQ(model.state().value("toggleText"), "SEE ALL");
    EXPECT_EQ(model.state().value("toggleIcon"), "assets/icon_arrow_down.svg");
    // Counted after the first load, so a request sent by either toggle below would show up as a
    // difference.
    const std::size_t fetched = http->requests().size();

    model.toggleSeeAll();
    QCoreApplication::processEvents(); // the controller's new list reaches the screen
    EXPECT_EQ(labels(model), segments(1, 7));
    EXPECT_TRUE(model.state().value("seeAll").toBool()) << "the heading hides and the card shrinks";
    EXPECT_EQ(model.state().value("toggleText"), "SEE LESS");
    EXPECT_EQ(model.state().value("toggleIcon"), "assets/icon_arrow_up.svg");

    model.toggleSeeAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(model), segments(1, 3));
    EXPECT_FALSE(model.state().value("seeAll").toBool());
    EXPECT_EQ(model.state().value("toggleText"), "SEE ALL");
    EXPECT_EQ(http->requests().size(), fetched) << "expanding and collapsing fetch nothing";
}

// The colour is never the only sign of a status: a screen reader reads its word.
TEST_F(HealthScorePageModelTest, RowsAreColouredAndNamedByStatusOnAlternatingBeige) {
    // The last status is in lower case and is not taken for "RED": its row ends up black and named
    // "No flag". Four flags are shown without expanding, so every row can be compared.
    serve("user-1", 40, wireFlags({"RED", "YELLOW", "GREEN", "red"}));
    HealthScorePageModel model;
    model.attach(container, &navigator);

    const QVariantList rows = model.state().value("rows").toList();
    // Stops the test on another size, because the loop below uses the row number as an index into
    // the four expected entries.
    ASSERT_EQ(rows.size(), 4);
    // The beige follows the position and not the status: rows 0 and 2 have it, rows 1 and 3 do
    // not.
    const struct {
        QColor color;
        QString status;
        bool beige;
    } expected[] = {{QColor(0xF0, 0x54, 0x49), "Red flag", true},
                    {QColor(0xF1, 0xE6, 0x43), "Yellow flag", false},
                    {QColor(0x38, 0xBF, 0xA7), "Green flag", true},
                    {QColor(Qt::black), "No flag", false}};
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].toMap().value("color").value<QColor>(), expected[i].color);
        EXPECT_EQ(rows[i].toMap().value("status").toString(), expected[i].status);
        EXPECT_EQ(rows[i].toMap().value("beige").toBool(), expected[i].beige);
    }
}

TEST_F(HealthScorePageModelTest, TheRingIsClampedWhileTheNumberIsTheServices) {
    // Progress is the score divided by 100 and held between 0 and 1, while the text keeps the
    // number as sent: 73 gives 0.73, 130 gives "130" with a full ring, -5 gives "-5" with an empty
    // one. A null score counts as 0.
    const struct {
        json score;
        QString text;
        double progress;
    } cases[] = {{0, "0", 0.0},     {100, "100", 1.0}, {73, "73", 0.73},
                 {130, "130", 1.0}, {-5, "-5", 0.0},   {nullptr, "0", 0.0}};
    int user = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.score.dump());
        const std::string userId = "user-score-" + std::to_string(++user);
        serve(userId, row.score, json::array());
        setUser(userId);
        HealthScorePageModel model;
        model.attach(container, &navigator);
        EXPECT_EQ(model.state().value("score"), row.text);
        EXPECT_DOUBLE_EQ(model.state().value("progress").toDouble(), row.progress);
    }
}

TEST_F(HealthScorePageModelTest, AFailedFetchShowsOnlyTheErrorScreen) {
    serve("user-1", 50, wireFlags({"RED"}));
    // Replaces the flags answer that serve has just registered. The score still loads, so one
    // failure out of the two requests is enough for the error screen.
    http->respond("GET", base + "/api/v1/body_segments/user_body_flags?user_id=user-1",
                  HttpResponse{.status = 500});
    HealthScorePageModel model;
    model.attach(container, &navigator);
    // Compares the whole map, so a score, rows or toggle left beside the phase would fail too.
    EXPECT_EQ(model.state(), (QVariantMap{{"phase", "error"}}));
    model.toggleSeeAll(); // nothing to expand; must not throw
    EXPECT_EQ(model.state(), (QVariantMap{{"phase", "error"}}));
}

TEST_F(HealthScorePageModelTest, AnotherUserIdShowsOnlyTheNewUsersFlags) {
    serve("user-1", 50, wireFlags({"RED", "RED", "RED", "RED", "RED"}));
    // Ids from 11 on keep the labels of the two users apart.
    serve("user-2", 90, wireFlags({"GREEN", "GREEN"}, 11));
    HealthScorePageModel model;
    model.attach(container, &navigator);
    // Expands the first user's list, so that the collapsed state expected after the switch can
    // only come from a reset.
    model.toggleSeeAll();
    QCoreApplication::processEvents();
    ASSERT_EQ(labels(model), segments(1, 5));

    // Must come before the change of user, which sends the request; an answer given at once would
    // leave no loading state to see.
    http->holdNext(); // the new user's score is on its way
    setUser("user-2");
    QCoreApplication::processEvents();
    // The first user's score and rows are gone as soon as the new load starts, not only when it
    // ends.
    EXPECT_EQ(model.state(), (QVariantMap{{"phase", "loading"}}));
    http->releaseAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.state().value("score"), "90");
    EXPECT_EQ(labels(model), segments(11, 2));
    EXPECT_FALSE(model.state().value("canExpand").toBool()) << "two flags in all, not seven";
    EXPECT_FALSE(model.state().value("seeAll").toBool()) << "a new load starts collapsed";
}

} // namespace
