/*
 * Builds small QML windows from strings and checks what SceneInspector finds in them and what its
 * taps, drags and keys cause. Each test creates a window, runs the event loop until it is ready or
 * a time limit passes, then compares the inspector's answers, or window properties changed by QML
 * handlers, with the known layout. The scenes cover texts and a slider, press areas and keyboard
 * focus, and pictures still loading. A window must not outlive its QML engine, so the engine is
 * declared first throughout.
 */
#include "scene_inspector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace kelo::host {
namespace {

// The counters are properties of the window so that C++ can read them with property(). "First
// line" is declared last but sits at x 10, left of "Second line" at x 200 on the same height, so
// declaration order cannot pass for reading order. "Clipped" starts at y 30 in a clipping item 20
// high and is never drawn.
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
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override {
        QQmlComponent component(&engine);
        component.setData(scene, QUrl("qrc:/scene.qml"));
        // create() returns null on a QML error and the cast passes that on, so the assertion below
        // can print the component's own message. The caller owns the created window.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        QElapsedTimer waited;
        waited.start();
        // Nothing is drawn before the window is exposed. The wait ends after two seconds at the
        // latest, and each call handles events for at most 20 ms.
        while (!window->isExposed() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(SceneInspectorTest, OnlyWhatAPersonCouldSeeInReadingOrder) {
    QStringList texts;
    for (const auto& found : SceneInspector(*window).visibleTexts())
        texts << found.text;
    // Invisible, fully transparent and clipped texts are left out, while a disabled button is
    // still drawn and so stays in the list.
    EXPECT_EQ(texts, (QStringList{"First line", "Second line", "Tap me", "Disabled", "Go"}));
}

TEST_F(SceneInspectorTest, TapsReachTheItemUnderTheFoundOne) {
    SceneInspector inspector(*window);
    // The name belongs to the Rectangle, which handles no input; the tap at its centre is taken by
    // the MouseArea inside it.
    const auto tapper = inspector.findAccessibleName("Tapper");
    ASSERT_NE(tapper.item, nullptr);
    inspector.tap(tapper.sceneRect.center());
    EXPECT_EQ(window->property("taps").toInt(), 1);
    // The taps counter is not compared again, since the first click of a double click also emits
    // clicked.
    inspector.doubleTap(tapper.sceneRect.center());
    EXPECT_EQ(window->property("doubleTaps").toInt(), 1);
}

TEST_F(SceneInspectorTest, ItemsAddedSinceTheLastFrameAreFoundWhereTheyWillBeDrawn) {
    // No event processing between the change and the tap: the grid has not placed its
    // new buttons yet and, unplaced, they all sit on top of each other.
    window->setProperty("choices", QStringList{"One", "Two", "Three"});
    SceneInspector inspector(*window);
    // A Grid places its children when the scene is polished ahead of a frame, so the lookup has to
    // bring the layout up to date first. With stale positions the tap would reach "Three", which
    // is created last and so lies on top.
    const auto first = inspector.findText("One");
    ASSERT_NE(first.item, nullptr);
    inspector.tap(first.sceneRect.center());
    EXPECT_EQ(window->property("picked").toString(), "One");
}

TEST_F(SceneInspectorTest, DisabledItemsAreNotFoundAndButtonsAreNamedByTheirText) {
    SceneInspector inspector(*window);
    // visibleTexts() lists this button, but both lookups pass it over and answer with a null item.
    EXPECT_EQ(inspector.findText("Disabled").item, nullptr);
    EXPECT_EQ(inspector.findAccessibleName("Disabled").item, nullptr);
    // The button sets no Accessible.name, so a match has to come from its text.
    EXPECT_NE(inspector.findAccessibleName("Go").item, nullptr);
    EXPECT_EQ(inspector.findText("Hidden").item, nullptr);
}

// Controls as the module draws them: a small icon button whose press area is larger
// than its picture, one that a parent clips, one pressed by a sibling covering it, a card
// holding a control of its own, and one under a tap handler with a margin.
const char* const controls = R"(
import QtQuick
import QtQuick.Controls.Basic

Window {
    width: 390
    height: 400
    visible: true
    property int escapes: 0
    property int spaces: 0

    Shortcut { sequence: "Esc"; onActivated: escapes++ }

    Item {
        x: 10; y: 10; width: 35; height: 35
        Accessible.role: Accessible.Button
        Accessible.name: "Small"
        MouseArea { x: -6; y: -6; width: 47; height: 47 }
    }
    Item {
        x: 100; y: 10; width: 30; height: 30
        clip: true
        Item {
            width: 30; height: 30
            Accessible.role: Accessible.Button
            Accessible.name: "Clipped"
            MouseArea { x: -10; y: -10; width: 50; height: 50 }
        }
    }
    MouseArea { x: 150; y: 0; width: 60; height: 60 }
    Rectangle {
        x: 160; y: 10; width: 20; height: 20
        Accessible.role: Accessible.Button
        Accessible.name: "Covered"
    }
    Rectangle {
        x: 10; y: 100; width: 300; height: 100
        Accessible.role: Accessible.Button
        Accessible.name: "Card"
        MouseArea { anchors.fill: parent }
        Item {
            x: 250; y: 10; width: 40; height: 40
            Accessible.role: Accessible.Button
            Accessible.name: "Info"
            MouseArea { anchors.fill: parent }
        }
    }
    Rectangle {
        x: 10; y: 250; width: 30; height: 30
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Tapped"
        TapHandler { margin: 10 }
    }
    Button { id: first; x: 100; y: 250; text: "First"; focus: true; onClicked: spaces++ }
    Button { x: 200; y: 250; text: "Second" }
    Button { x: 300; y: 250; text: "Off"; enabled: false }
}
)";

// Makes rectangles readable in failure messages, for example "10,10 35x35".
std::string text(const QRectF& rect) {
    return QString("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

class SceneControlsTest : public ::testing::Test {
protected:
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override {
        QQmlComponent component(&engine);
        component.setData(controls, QUrl("qrc:/controls.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // Keyboard focus and shortcuts need an active window, so this fixture asks for activation
        // and waits for it as well as for exposure.
        window->requestActivate();
        QElapsedTimer waited;
        waited.start();
        while ((!window->isExposed() || !window->isActive()) && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(SceneControlsTest, TouchAreasAreWhatTakesEachControlsPresses) {
    struct Expected {
        const char* name;
        const char* role;
        QRectF drawn;
        QRectF press;
    };
    // Rectangles are in window coordinates. "Small" at 10,10 has a MouseArea shifted by -6, which
    // gives 4,4 and 47x47. The area of "Clipped" would be 90,0 and 50x50, but its parent cuts it
    // to 100,10 and 30x30. "Covered" has no handler, so the sibling MouseArea counts. "Info" lies
    // at 10 + 250, 100 + 10 within the card. A margin of 10 on each side turns the 30x30 of
    // "Tapped" into 50x50 at 0,240.
    const Expected expected[] = {
        {"Small", "push button", {10, 10, 35, 35}, {4, 4, 47, 47}},
        {"Clipped", "push button", {100, 10, 30, 30}, {100, 10, 30, 30}},
        {"Covered", "push button", {160, 10, 20, 20}, {150, 0, 60, 60}},
        {"Card", "push button", {10, 100, 300, 100}, {10, 100, 300, 100}},
        {"Info", "push button", {260, 110, 40, 40}, {260, 110, 40, 40}},
        {"Tapped", "check box", {10, 250, 30, 30}, {0, 240, 50, 50}},
        {"First", "push button", {}, {}},
        {"Second", "push button", {}, {}},
    };
    const auto areas = SceneInspector(*window).touchAreas();
    // The disabled "Off" button must be missing. Comparing the size as well as looking up each
    // name also catches an area that nobody expected.
    ASSERT_EQ(areas.size(), std::size(expected));
    for (const Expected& control : expected) {
        SCOPED_TRACE(control.name);
        const auto area = std::find_if(areas.begin(), areas.end(), [&](const SceneInspector::TouchArea& a) {
            return a.name == control.name;
        });
        ASSERT_NE(area, areas.end());
        EXPECT_EQ(area->role, control.role);
        ASSERT_TRUE(area->press.has_value());
        // A Qt Quick Controls button takes its own presses.
        const QRectF drawn = control.drawn.isNull() ? area->drawn : control.drawn;
        // An empty expected rectangle marks a button whose size comes from its style and font; for
        // those the check is that press equals drawn.
        const QRectF press = control.press.isNull() ? area->drawn : control.press;
        EXPECT_EQ(area->drawn, drawn) << text(area->drawn);
        EXPECT_EQ(*area->press, press) << text(*area->press);
    }
}

TEST_F(SceneControlsTest, KeysGoThroughTheWindowAsAKeyboardsDo) {
    SceneInspector inspector(*window);
    // "First" has focus: true in the QML, which takes effect once the window is active.
    ASSERT_EQ(inspector.activeFocus().text, "First");
    inspector.pressKey(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(window->property("spaces").toInt(), 1);
    inspector.pressKey(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(inspector.activeFocus().text, "Second");
    // Shift+Tab reaches Qt as Key_Backtab with the Shift modifier, so both are given.
    inspector.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(inspector.activeFocus().text, "First");
    // The Shortcut is not the focused item. Its counter rises only if the key passes through the
    // window's shortcut handling and does not go straight to the button.
    inspector.pressKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(window->property("escapes").toInt(), 1);
}

TEST_F(SceneInspectorTest, DraggingASliderMovesItsValue) {
    SceneInspector inspector(*window);
    const auto sliders = inspector.sliders();
    ASSERT_EQ(sliders.size(), 1u);
    // The target is in the slider's own units, here 0 to 10 with a start at 2, not in pixels.
    ASSERT_TRUE(inspector.dragSlider(*sliders[0].item, 7.5));
    // One pixel of travel on the 300 wide slider is worth a little over 0.03, so 0.1 allows for
    // landing a couple of pixels off.
    EXPECT_NEAR(window->property("sliderValue").toDouble(), 7.5, 0.1);
}

// Pictures from two providers: "ready" answers at once, "never" keeps its answer until
// the engine gives up on it.
class NeverAnswered final : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override { return nullptr; }
    // The engine waits for finished() before it disposes of a response, even a cancelled one, so
    // it has to be emitted here.
    void cancel() override { emit finished(); }
};

class NeverArrives final : public QQuickAsyncImageProvider {
public:
    // The engine takes over the response and deletes it.
    QQuickImageResponse* requestImageResponse(const QString&, const QSize&) override { return new NeverAnswered; }
};

class ArrivesAtOnce final : public QQuickImageProvider {
public:
    ArrivesAtOnce()
        : QQuickImageProvider(QQuickImageProvider::Image) {}
    // The provider has to report the picture's original size through size as well as return the
    // image.
    QImage requestImage(const QString&, QSize* size, const QSize&) override {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        *size = image.size();
        return image;
    }
};

const char* const pictures = R"(
import QtQuick

Window {
    width: 200
    height: 200
    visible: true
    property alias arrived: arrived.status

    Image { id: arrived; width: 20; height: 20; source: "image://ready/shown" }
    Image { x: 30; width: 20; height: 20; source: "image://never/shown" }
    Image { x: 60; width: 20; height: 20; source: "image://never/hidden"; visible: false }
    Item {
        x: 90; width: 20; height: 20; clip: true
        Image { y: 40; width: 20; height: 20; source: "image://never/clipped" }
    }
}
)";

TEST(ScenePicturesTest, OnlyPicturesShownThatAreStillOnTheirWayAreLoading) {
    QQmlEngine engine;
    // The engine takes ownership of both providers. They must be registered before the window is
    // created, because the images ask for their sources then.
    engine.addImageProvider("ready", new ArrivesAtOnce);
    engine.addImageProvider("never", new NeverArrives);
    QQmlComponent component(&engine);
    component.setData(pictures, QUrl("qrc:/pictures.qml"));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    QElapsedTimer waited;
    waited.start();
    const int ready = 1; // Image.Ready
    // Once this picture has arrived it no longer counts as loading, while those from "never" stay
    // pending however long the wait is.
    while (window->property("arrived").toInt() != ready && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(window->property("arrived").toInt(), ready);

    QStringList loading;
    for (const auto& found : SceneInspector(*window).loadingPictures())
        loading << found.text;
    // A picture's text is its source. The invisible one and the one at y 40 in a clipping item 20
    // high are pending too, but nobody sees them.
    EXPECT_EQ(loading, QStringList{"image://never/shown"});
}

} // namespace
} // namespace kelo::host
