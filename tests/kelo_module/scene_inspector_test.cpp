/*
 * Drives SceneInspector over a small QML window: finding texts and accessible names, tapping,
 * double tapping and dragging a slider. The fixture loads the scene and waits for the window to be
 * exposed before a test touches it. Pointer tests look an item up, aim at the centre of its
 * sceneRect and read the effect back from properties on the window's root, which the scene's
 * handlers and aliases keep up to date.
 */
#include "scene_inspector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace kelo::host {
namespace {

// Holds items that must be left out (invisible, fully transparent, or pushed to y 30 inside a clip
// 20 high) beside ones that must be found. "First line" is declared last but drawn at x 10, left
// of "Second line" at x 200 on the same row, so declaration order and reading order differ.
const char* const scene = R"(
import QtQuick
import QtQuick.Controls.Basic

Window {
    width: 390
    height: 500
    visible: true
    property int taps: 0
    property int doubleTaps: 0
    property alias sliderValue: slider.value
    property var choices: []
    property string picked

    Column {
        Text { text: "Second line" ; x: 200; y: 0 }
        Text { text: "Hidden"; visible: false }
        Text { text: "Faded"; opacity: 0 }
        Rectangle {
            width: 120; height: 40
            Accessible.name: "Tapper"
            Text { text: "Tap me" }
            MouseArea {
                anchors.fill: parent
                onClicked: taps++
                onDoubleClicked: doubleTaps++
            }
        }
        Slider { id: slider; from: 0; to: 10; value: 2; width: 300 }
        Button { text: "Disabled"; enabled: false }
        Button { text: "Go" }
        Item { width: 60; height: 20; clip: true; Text { y: 30; text: "Clipped" } }
        Grid {
            columns: 1
            Repeater {
                model: choices
                delegate: Button { required property string modelData; text: modelData; onClicked: picked = modelData }
            }
        }
    }
    Text { text: "First line"; x: 10; y: 0 }
}
)";

class SceneInspectorTest : public ::testing::Test {
protected:
    // Declared before the window so that the window, which was created with this engine, is
    // destroyed first.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override {
        QQmlComponent component(&engine);
        component.setData(scene, QUrl("qrc:/scene.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        QElapsedTimer waited;
        waited.start();
        // Waits at most two seconds for exposure, in slices of up to 20 ms; when the time is up
        // the test goes on regardless.
        while (!window->isExposed() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(SceneInspectorTest, OnlyWhatAPersonCouldSeeInReadingOrder) {
    QStringList texts;
    for (const auto& found : SceneInspector(*window).visibleTexts())
        texts << found.text;
    // "Disabled" is listed because it can be seen, although findText passes over it.
    EXPECT_EQ(texts, (QStringList{"First line", "Second line", "Tap me", "Disabled", "Go"}));
}

TEST_F(SceneInspectorTest, TapsReachTheItemUnderTheFoundOne) {
    SceneInspector inspector(*window);
    const auto tapper = inspector.findAccessibleName("Tapper");
    ASSERT_NE(tapper.item, nullptr);
    // The accessible name sits on the Rectangle, while the MouseArea inside it takes the click.
    inspector.tap(tapper.sceneRect.center());
    EXPECT_EQ(window->property("taps").toInt(), 1);
    inspector.doubleTap(tapper.sceneRect.center());
    EXPECT_EQ(window->property("doubleTaps").toInt(), 1);
}

TEST_F(SceneInspectorTest, ItemsAddedSinceTheLastFrameAreFoundWhereTheyWillBeDrawn) {
    // No event processing between the change and the tap: the grid has not placed its
    // new buttons yet and, unplaced, they all sit on top of each other.
    window->setProperty("choices", QStringList{"One", "Two", "Three"});
    SceneInspector inspector(*window);
    // The lookup has to bring the layout up to date first. With the buttons still stacked, a tap
    // at this centre would land on "Three", the last one created and so the topmost.
    const auto first = inspector.findText("One");
    ASSERT_NE(first.item, nullptr);
    inspector.tap(first.sceneRect.center());
    EXPECT_EQ(window->property("picked").toString(), "One");
}

TEST_F(SceneInspectorTest, DisabledItemsAreNotFoundAndButtonsAreNamedByTheirText) {
    SceneInspector inspector(*window);
    EXPECT_EQ(inspector.findText("Disabled").item, nullptr);
    EXPECT_EQ(inspector.findAccessibleName("Disabled").item, nullptr);
    // The scene gives this button no accessible name, so the match comes from its text.
    EXPECT_NE(inspector.findAccessibleName("Go").item, nullptr);
    EXPECT_EQ(inspector.findText("Hidden").item, nullptr);
}

TEST_F(SceneInspectorTest, DraggingASliderMovesItsValue) {
    SceneInspector inspector(*window);
    const auto sliders = inspector.sliders();
    ASSERT_EQ(sliders.size(), 1u);
    ASSERT_TRUE(inspector.dragSlider(*sliders[0].item, 7.5));
    // The slider spends 300 pixels on 10 units, so 0.1 allows for about three pixels of rounding.
    EXPECT_NEAR(window->property("sliderValue").toDouble(), 7.5, 0.1);
}

} // namespace
} // namespace kelo::host
