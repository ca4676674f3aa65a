/*
 * Follows a dialog from being shown on a navigator to the completion of its task with the value it
 * was popped with. The frame's route carries the body's name, the body's arguments and, when a
 * close callback is given, an object that triggers it. Completion needs the event loop, so the
 * tests settle after each pop.
 */
#include "kelo_components/common_widgets/kelo_dialog.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

namespace kelo::components {
namespace {

// The optional keeps "not finished" apart from "finished with a null value". The coroutine owns a
// share of the slot, so the slot lives as long as the wait does.
QCoro::Task<> collect(QCoro::Task<QVariant> result, std::shared_ptr<std::optional<QVariant>> slot) {
    *slot = co_await std::move(result);
}

// Several passes, because handling one event may post another that only a later pass picks up.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(KeloDialogTest, OpensTheFrameWithItsBodyAndCompletesWithTheResult) {
    Navigator navigator(routes::assessments());
    auto result = std::make_shared<std::optional<QVariant>>();
    QVariantMap arguments{{"content", "If you leave now, your responses won't be saved."}};
    (void)collect(KeloDialog::show(navigator, "LeaveConfirmationView", arguments), result);

    ASSERT_EQ(navigator.routeNames(), (QStringList{"assessments", "KeloDialog"}));
    const Route& dialog = navigator.top();
    EXPECT_EQ(dialog.kind, RouteKind::dialog);
    EXPECT_EQ(dialog.arguments.value("body").toString(), "LeaveConfirmationView");
    EXPECT_EQ(dialog.arguments.value("bodyArguments").toMap(), arguments);
    EXPECT_FALSE(dialog.arguments.contains("closeAction"));
    EXPECT_FALSE(result->has_value());

    navigator.pop(false);
    settle();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariant(false));
    EXPECT_EQ(navigator.count(), 1);
}

TEST(KeloDialogTest, AnOnCloseReachesTheFrameAndIsGoneOnceTheDialogIs) {
    Navigator navigator(routes::assessments());
    int closes = 0;
    auto result = std::make_shared<std::optional<QVariant>>();
    (void)collect(KeloDialog::show(navigator, "SomeBody", {}, [&closes] { ++closes; }), result);

    auto* action = navigator.top().arguments.value("closeAction").value<QObject*>();
    ASSERT_NE(action, nullptr);
    // A QPointer turns null when its object is destroyed, which makes the deletion observable
    // without touching a dangling pointer.
    QPointer<QObject> watched(action);
    QMetaObject::invokeMethod(action, "trigger");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(navigator.count(), 2) << "the action replaces closing";

    navigator.pop();
    settle();
    // Deferred deletions are not handled by a plain processEvents() call at this level, so they
    // are delivered explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(result->has_value());
    EXPECT_TRUE((*result)->isNull()) << "dismissed without a result";
    EXPECT_TRUE(watched.isNull());
}

} // namespace
} // namespace kelo::components
