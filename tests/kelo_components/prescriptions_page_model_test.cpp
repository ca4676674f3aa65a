/*
 * Feeds canned service replies to the model behind the prescriptions list and compares the state
 * map and the navigation that result. Served segments become sections of numbered tiles, and
 * opening a tile by its number pushes a route. Replies have to be set before the model is
 * attached, because its state is read straight afterwards without running the event loop.
 */
#include "kelo_components/features/prescriptions/view/prescriptions_page_model.h"
#include "kelo_components/navigation/navigator.h"
#include "prescriptions_fixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::platform::HttpResponse;
using kelo::testing_support::PrescriptionsFixture;
using kelo::testing_support::wirePrescribedExercise;
using kelo::testing_support::wireSegment;
using nlohmann::json;

class PrescriptionsPageModelTest : public PrescriptionsFixture {
protected:
    // The stack starts with one route, so a count of 1 means nothing was opened and 2 means one
    // page was pushed.
    Navigator navigator{routes::prescriptions()};
};

TEST_F(PrescriptionsPageModelTest, TilesAreNumberedAcrossSectionsAndOpenTheirExercise) {
    // Exercise 14 has no image: it is drawn with the placeholder and still opens.
    serveSegments(
        json::array({wireSegment(1, "Neck",
                                 json::array({wirePrescribedExercise(11, "https://cdn.test/11.png"),
                                              wirePrescribedExercise(12, "https://cdn.test/12.png")})),
                     wireSegment(2, "Lower back",
                                 json::array({wirePrescribedExercise(13, "https://cdn.test/13.png"),
                                              wirePrescribedExercise(14),
                                              wirePrescribedExercise(15, "https://cdn.test/15.png")}))}));
    PrescriptionsPageModel model;
    model.attach(container, &navigator);

    const QVariantMap& state = model.state();
    EXPECT_EQ(state.value("phase"), "data");
    EXPECT_FALSE(state.value("empty").toBool());
    const QVariantList sections = state.value("sections").toList();
    ASSERT_EQ(sections.size(), 2);
    const struct {
        QString label;
        QList<int> indices;
        QList<int> ids;
    } expected[] = {{"NECK", {0, 1}, {11, 12}}, {"LOWER BACK", {2, 3, 4}, {13, 14, 15}}};
    // The index runs on from section to section: "Neck" takes 0 and 1, so "Lower back" starts at 2
    // and not at 0 again.
    for (qsizetype s = 0; s < sections.size(); ++s) {
        SCOPED_TRACE(s);
        const QVariantMap section = sections[s].toMap();
        EXPECT_EQ(section.value("label").toString(), expected[s].label);
        QList<int> indices;
        QList<int> ids;
        for (const QVariant& tile : section.value("tiles").toList()) {
            indices.append(tile.toMap().value("index").toInt());
            ids.append(tile.toMap().value("prescribedExerciseId").toInt());
        }
        EXPECT_EQ(indices, expected[s].indices);
        EXPECT_EQ(ids, expected[s].ids);
    }
    // This is the second tile of the second section, index 3. It has to be present with an empty
    // image URL, since leaving it out would shift the index of the tile behind it.
    const QVariantMap fourth = sections[1].toMap().value("tiles").toList()[1].toMap();
    EXPECT_EQ(fourth.value("title").toString(), "Exercise 14");
    EXPECT_EQ(fourth.value("imageUrl").toString(), "");

    // Index 3 is found by passing the two "Neck" tiles and taking the second one after them,
    // exercise 14. The route carries both the id and the index.
    model.openPrescription(3);
    EXPECT_EQ(navigator.top(), routes::prescription(14, 3));
    EXPECT_EQ(navigator.count(), 2);
}

TEST_F(PrescriptionsPageModelTest, LoadingFailureAndNothingPrescribedOpenNothing) {
    enum class Answer { held, failure, onlyEmptySegments };
    const struct {
        const char* what;
        Answer answer;
        // The whole map is compared, so the loading and error states may hold nothing besides
        // their phase.
        QVariantMap state;
    } rows[] = {
        {"loading", Answer::held, {{"phase", "loading"}}},
        {"failed", Answer::failure, {{"phase", "error"}}},
        {"nothing prescribed",
         Answer::onlyEmptySegments,
         {{"phase", "data"}, {"empty", true}, {"sections", QVariantList{}}}},
    };
    int user = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QCoreApplication::processEvents(); // drops the list of the row before
        const std::string userId = "user-row-" + std::to_string(++user);
        // Each row first gets a good reply with an empty segment; the failure row then sets a 500
        // for the same URL, which has to win.
        serveSegments(json::array({wireSegment(1, "Neck", json::array())}), userId);
        if (row.answer == Answer::failure)
            http->respond("GET", listUrl(userId), HttpResponse{.status = 500});
        // The hold is set before the user changes and the model attaches, so that it catches the
        // request these lead to.
        if (row.answer == Answer::held)
            http->holdNext();
        setUser(userId);
        PrescriptionsPageModel model;
        model.attach(container, &navigator);

        EXPECT_EQ(model.state(), row.state);
        // No row has a tile 0, so the call must be ignored. The navigator is shared by the rows,
        // and a page pushed in one would also upset the count in the next.
        model.openPrescription(0);
        EXPECT_EQ(navigator.count(), 1);
    }
}

} // namespace
