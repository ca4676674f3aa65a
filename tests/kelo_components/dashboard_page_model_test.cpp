/*
 * Tests the view models of the dashboard and of the directory page. The dashboard takes the host's
 * list of items from the module keys and turns it into tiles in an order of its own, ignoring
 * repeats and names it does not know. Opening a tile pushes the matching route on the navigator,
 * and an item that is not shown opens nothing. The directory page has two fixed doors and is
 * tested with a navigator of its own.
 */
#include "kelo_components/features/dashboard/view/health_dashboard_page_model.h"
#include "kelo_components/features/directory/view/directory_page_model.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/persistence/module_keys.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kelo::components;

class DashboardPageModelTest : public ::testing::Test {
protected:
    // Runs pending events while the container and the navigator still exist, since members are
    // destroyed only after this body has finished.
    ~DashboardPageModelTest() override { QCoreApplication::processEvents(); }

    // An absent value and an empty list differ: the first stands for the default tiles, the second
    // for no tiles at all.
    void setItems(std::optional<std::vector<std::string>> items) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiKey = "key-1", .dashboardItems = std::move(items), .userId = "user-1"});
    }

    static QStringList tileNames(const HealthDashboardPageModel& model) {
        QStringList names;
        for (const QVariant& tile : model.state().value("tiles").toList())
            names.append(tile.toMap().value("name").toString());
        return names;
    }

    kelo::reactive::Container container;
    // Starts with the dashboard as its only page, so a count of 2 means that exactly one page was
    // opened and 1 that none was.
    Navigator navigator{routes::movementHealthDashboard()};
};

// The host decides which tiles appear, not where. Given health-score before assessments, the page
// still shows assessments first.
TEST_F(DashboardPageModelTest, TilesKeepTheDashboardOrderWhateverTheHostSends) {
    // Serves both as the fixed order and as the default set for a host that names no items.
    const QStringList all = {"assessments", "prescriptions", "session-builder", "minis", "health-score"};
    const struct {
        const char* what;
        std::optional<std::vector<std::string>> items;
        QStringList shown;
    } rows[] = {
        {"empty", std::vector<std::string>{}, {}},
        {"left out: the defaults", std::nullopt, all},
        {"all five",
         std::vector<std::string>{"assessments", "prescriptions", "session-builder", "minis", "health-score"},
         all},
        {"reversed",
         std::vector<std::string>{"health-score", "minis", "session-builder", "prescriptions", "assessments"},
         all},
        {"two, in the other order",
         std::vector<std::string>{"health-score", "assessments"},
         {"assessments", "health-score"}},
        {"repeated",
         std::vector<std::string>{"minis", "minis", "assessments", "minis"},
         {"assessments", "minis"}},
        {"unknown and relief",
         std::vector<std::string>{"relief", "Minis", "workouts", "prescriptions"},
         {"prescriptions"}},
    };
    // Names must match exactly, so Minis with a capital is dropped along with the unknown ones,
    // and a repeated name yields one tile.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        setItems(row.items);
        // A fresh model for each row, attached after the items are set, shows them from the start
        // without waiting for the event loop.
        HealthDashboardPageModel model;
        model.attach(container, &navigator);
        EXPECT_EQ(tileNames(model), row.shown);
    }
}

TEST_F(DashboardPageModelTest, EachTileOpensItsAreaAndAHiddenOneNothing) {
    setItems(
        std::vector<std::string>{"assessments", "prescriptions", "session-builder", "minis", "health-score"});
    HealthDashboardPageModel model;
    model.attach(container, &navigator);

    // The text and icon are compared in full for this tile only; the loop below covers the others
    // by where they lead.
    const QVariantMap first = model.state().value("tiles").toList().value(0).toMap();
    EXPECT_EQ(first,
              (QVariantMap{{"name", "assessments"},
                           {"icon", "assets/icon_assessments.svg"},
                           {"title", "Assessments"},
                           {"subtitle", "Assess your movement health with a short series of functional "
                                        "tests."}}));

    const struct {
        QString name;
        Route route;
    } doors[] = {{"assessments", routes::assessments()},
                 {"prescriptions", routes::prescriptions()},
                 {"session-builder", routes::sessionBuilder()},
                 {"minis", routes::minis()},
                 {"health-score", routes::healthScore()}};
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name.toStdString());
        model.openItem(door.name);
        EXPECT_EQ(navigator.top(), door.route);
        EXPECT_EQ(navigator.count(), 2);
        // Back to the dashboard, so each door is tried from the same starting point.
        navigator.pop();
    }

    // The model stays attached while the items shrink. No events are processed before the next
    // call, so the hidden tile has to be refused at once.
    setItems(std::vector<std::string>{"assessments"});
    model.openItem("minis");
    // Not a tile the dashboard can show, so it is refused whatever the host lists.
    model.openItem("relief");
    EXPECT_EQ(navigator.count(), 1);
}

TEST_F(DashboardPageModelTest, DirectoryCardsOpenAssessmentsAndPrescriptions) {
    Navigator directory{routes::directory()};
    DirectoryPageModel model;
    model.attach(container, &directory);
    model.openAssessments();
    EXPECT_EQ(directory.top(), routes::assessments());
    // Removes the first page, so the next check sees what the second card opened.
    directory.pop();
    model.openPrescriptions();
    EXPECT_EQ(directory.top(), routes::prescriptions());
}

} // namespace
