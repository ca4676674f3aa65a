/*
 * Drives a Navigator directly and checks its stack of routes, the list model that mirrors the
 * stack, and the results awaited for pushed routes. Tests start from one bottom route, change the
 * stack, then compare route names, row signals or result slots. An awaited result lands in a
 * shared slot that stays empty until the route completes; a filled slot holding an invalid
 * QVariant is a null result. Results arrive through coroutines, so settle() is called between the
 * change and the look at a slot.
 */
#include "kelo_components/navigation/navigator.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelo::components {
namespace {

QStringList names(const Navigator& navigator) {
    return navigator.routeNames();
}

// Starts awaiting a route's result; the slot fills in when it arrives.
QCoro::Task<> collect(QCoro::Task<QVariant> result, std::shared_ptr<std::optional<QVariant>> slot) {
    *slot = co_await std::move(result);
}

// The slot goes into the coroutine by value, so the suspended frame and the test both own it and
// neither can leave the other with a dangling pointer. Dropping the task that collect returns is
// fine: a QCoro task starts at once and runs on without its handle.
std::shared_ptr<std::optional<QVariant>> awaitResult(QCoro::Task<QVariant> task) {
    auto slot = std::make_shared<std::optional<QVariant>>();
    (void)collect(std::move(task), slot);
    return slot;
}

// Runs the event loop several times without blocking, so a continuation that itself posts another
// event still gets its turn.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(NavigatorTest, StackOperationsKeepTheBottomRoute) {
    Navigator navigator(routes::assessments());
    EXPECT_FALSE(navigator.canPop());
    EXPECT_FALSE(navigator.pop()) << "the bottom route stays";

    navigator.push(routes::assessment(3));
    navigator.push(routes::assessmentSeries(4));
    EXPECT_EQ(names(navigator), (QStringList{"assessments", "assessment", "assessment-series"}));
    EXPECT_TRUE(navigator.canPop());

    // Only the top is swapped: three routes before, three after, with the middle one untouched.
    navigator.replace(routes::prescriptions());
    EXPECT_EQ(names(navigator), (QStringList{"assessments", "assessment", "prescriptions"}));

    // The named route itself stays; the two above it go.
    navigator.popUntil("assessments");
    EXPECT_EQ(names(navigator), QStringList{"assessments"});

    navigator.push(routes::minis());
    navigator.popUntil("not on the stack");
    EXPECT_EQ(names(navigator), QStringList{"assessments"}) << "pop-until stops at the bottom route";
}

TEST(NavigatorTest, ReplacingANamedRouteTakesTheRoutesOverItAlong) {
    // Stacks are listed bottom first, and after is what replacing name with minis leaves. With
    // prescription at indices 1 and 2, the match is the one at 2: it goes together with the dialog
    // at 3, and index 1 survives.
    const struct {
        const char* what;
        QStringList before;
        const char* name;
        bool replaced;
        QStringList after;
    } rows[] = {
        {"under two dialogs",
         {"prescriptions", "prescription", "KeloDialog", "PrescriptionPreviewDialog"},
         "prescription",
         true,
         {"prescriptions", "minis"}},
        {"on top", {"prescriptions", "prescription"}, "prescription", true, {"prescriptions", "minis"}},
        {"the topmost of two",
         {"prescriptions", "prescription", "prescription", "KeloDialog"},
         "prescription",
         true,
         {"prescriptions", "prescription", "minis"}},
        {"the bottom route", {"prescriptions", "KeloDialog"}, "prescriptions", true, {"minis"}},
        {"not on the stack",
         {"prescriptions", "KeloDialog"},
         "prescription",
         false,
         {"prescriptions", "KeloDialog"}},
    };
    // A name without a screen of its own, such as KeloDialog, becomes a dialog route; the others
    // become pages.
    const auto route = [](const QString& name) {
        return screenOfRoute(name).isEmpty() ? routes::dialog(name)
                                             : Route{.name = name, .screen = screenOfRoute(name)};
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The bottom route is given to the constructor and has no awaited result, so results[i]
        // belongs to before[i + 1].
        Navigator navigator(route(row.before.first()));
        std::vector<std::shared_ptr<std::optional<QVariant>>> results;
        for (const QString& name : row.before.mid(1))
            results.push_back(awaitResult(navigator.pushForResult(route(name))));
        // Created after the pushes, so it counts just what replaceNamed emits: one signal however
        // many routes go, none when the name is not found.
        QSignalSpy changed(&navigator, &Navigator::stackChanged);

        EXPECT_EQ(navigator.replaceNamed(row.name, routes::minis()), row.replaced);
        settle();
        EXPECT_EQ(names(navigator), row.after);
        EXPECT_EQ(navigator.rowCount(), row.after.size());
        EXPECT_EQ(changed.count(), row.replaced ? 1 : 0);
        // The routes that went, the replaced one among them, complete with null.
        const auto removed = row.replaced ? row.before.size() - row.after.size() + 1 : 0;
        // Under two dialogs: 4 names before, 2 after, so 4 - 2 + 1 = 3 went, the 1 being the
        // replacement that fills a place in after. All three results must then complete, as kept
        // is 0. For the bottom route 2 went but one result exists, so kept is -1; the signed types
        // keep i >= kept true there.
        const auto kept = static_cast<qsizetype>(results.size()) - removed;
        for (qsizetype i = 0; i < static_cast<qsizetype>(results.size()); ++i) {
            const auto& result = *results[static_cast<std::size_t>(i)];
            EXPECT_EQ(result.has_value(), i >= kept) << "pushed route " << i;
            if (result) {
                EXPECT_FALSE(result->isValid());
            }
        }
    }
}

TEST(NavigatorTest, AListModelOfTheStackBottomFirst) {
    Navigator navigator(routes::splashPage());
    // Both spies start after construction, so the bottom route's own row is not counted. The push
    // gives one insertion, the replacement a second one and the single removal.
    QSignalSpy inserted(&navigator, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&navigator, &QAbstractItemModel::rowsRemoved);
    navigator.push(routes::prescription(7, 2));

    ASSERT_EQ(navigator.rowCount(), 2);
    const QModelIndex top = navigator.index(1);
    EXPECT_EQ(navigator.data(top, Navigator::NameRole).toString(), "prescription");
    EXPECT_EQ(navigator.data(top, Navigator::ScreenRole).toString(), "PrescriptionPage");
    EXPECT_EQ(navigator.data(top, Navigator::ArgumentsRole).toMap(),
              (QVariantMap{{"prescribedExerciseId", 7}, {"index", 2}}));
    EXPECT_NE(navigator.data(top, Navigator::KeyRole),
              navigator.data(navigator.index(0), Navigator::KeyRole));

    navigator.replace(routes::minis());
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 1) << "a replacement is one row out and one in, the rest untouched";
}

TEST(NavigatorTest, DialogsAndSheetsLeaveThePageBelowThemDrawn) {
    Navigator navigator(routes::assessments());
    // This is the index of the topmost route that hides what is below it. Pages and full-screen
    // dialogs do, plain dialogs and bottom sheets do not: with pages at 0 and 1, a dialog at 2 and
    // a sheet at 3 it stays 1, until the full-screen dialog lands at 4.
    EXPECT_EQ(navigator.coveringIndex(), 0);
    navigator.push(routes::assessment(1));
    EXPECT_EQ(navigator.coveringIndex(), 1);
    navigator.push(routes::dialog("KeloDialog"));
    navigator.push(routes::dialog("AudioSheet", {}, RouteKind::bottomSheet));
    EXPECT_EQ(navigator.coveringIndex(), 1);
    navigator.push(routes::dialog("VideoDialog", {}, RouteKind::fullScreenDialog));
    EXPECT_EQ(navigator.coveringIndex(), 4);
}

TEST(NavigatorTest, APushedDialogsResultCanBeAwaited) {
    Navigator navigator(routes::assessments());
    const auto result = awaitResult(navigator.pushForResult(routes::dialog("KeloDialog")));
    settle();
    EXPECT_FALSE(result->has_value());

    // A false value is still a valid QVariant, so it can be told from the invalid one that means
    // no result.
    navigator.pop(QVariant(false));
    settle();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariant(false));
}

TEST(NavigatorTest, RoutesThatGoWithoutAResultCompleteWithNull) {
    struct Case {
        const char* name;
        std::function<void(Navigator&)> remove;
    };
    // None of these gives the dialog a value, yet each must complete its task, or the awaiting
    // coroutine would stay suspended.
    const Case cases[] = {
        {"replaced", [](Navigator& n) { n.replace(routes::minis()); }},
        {"popped past", [](Navigator& n) { n.popUntil("assessments"); }},
        {"popped without a value", [](Navigator& n) { n.pop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Navigator navigator(routes::assessments());
        const auto result = awaitResult(navigator.pushForResult(routes::dialog("KeloDialog")));
        c.remove(navigator);
        settle();
        ASSERT_TRUE(result->has_value());
        EXPECT_FALSE((*result)->isValid());
    }
}

TEST(NavigatorTest, DroppingTheNavigatorCompletesItsAwaitedRoutes) {
    auto navigator = std::make_unique<Navigator>(routes::assessments());
    const auto result = awaitResult(navigator->pushForResult(routes::dialog("KeloDialog")));
    // The dialog is still on the stack here. The slot can be read afterwards because the test and
    // the coroutine own it, not the navigator.
    navigator.reset();
    settle();
    ASSERT_TRUE(result->has_value());
    EXPECT_FALSE((*result)->isValid());
}

} // namespace
} // namespace kelo::components
