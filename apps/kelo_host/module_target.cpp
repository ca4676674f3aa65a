/*
 * Carries out automation commands on a running module by pairing two helpers: the module host for
 * method calls, routes, lifecycle and time, and the scene inspector for finding items and sending
 * input. Each lookup reads the window's item tree afresh, and a found item is used only within the
 * call that found it. Input goes out as events sent to the window, so a true result means that the
 * events were sent, not that something reacted. Two callbacks are stored for later: one waits for
 * the settle timer after time was advanced, the other runs as frames are drawn.
 */
#include "module_target.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

namespace kelo::host {

namespace {

std::optional<AutomationTarget::Rect> shownRect(const SceneInspector::Found& found) {
    if (!found.item)
        return std::nullopt;
    // Rounds outward, so that every pixel the item touches is covered: x 10.4 with width 35 spans
    // 10.4 to 45.4 and becomes x 10, width 36.
    const QRect shown = found.sceneRect.toAlignedRect();
    return AutomationTarget::Rect{shown.x(), shown.y(), shown.width(), shown.height()};
}

// Sizes as drawn, to the nearest pixel: a 35-pixel button at a fractional position
// covers 36 pixels, but it is 35 wide.
AutomationTarget::Rect roundedRect(const QRectF& rect) {
    // Position and size are rounded separately, so x plus width can miss the rounded right edge by
    // a pixel: x 10.4 with width 35.4 gives 10 and 35, though the edge at 45.8 rounds to 46.
    return AutomationTarget::Rect{qRound(rect.x()), qRound(rect.y()), qRound(rect.width()),
                                  qRound(rect.height())};
}

} // namespace

// The window must already exist here: its pointer is dereferenced at once, and the inspector keeps
// the reference.
ModuleTarget::ModuleTarget(ModuleHost& module, std::function<void()> onQuit)
    : m_module(module)
    , m_scene(*module.window())
    , m_onQuit(std::move(onQuit)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    QObject::connect(&m_settle, &QTimer::timeout, [this] {
        // The callback is moved out before it runs, so it may call advanceTime again and store a
        // new one without losing it.
        if (const auto settled = std::exchange(m_onSettled, {}))
            settled();
    });
}

void ModuleTarget::send(const std::string& method, const std::string& argument,
                        std::function<void(Answer)> onAnswer) {
    // The lambda holds only onAnswer, not this object, so an answer that comes late touches no
    // member.
    m_module.deliverMethodCall(method, argument,
                               [onAnswer = std::move(onAnswer)](const MethodCallAnswer& answer) {
                                   onAnswer(Answer{answer.success, answer.errorCode, answer.errorMessage});
                               });
}

std::vector<std::string> ModuleTarget::visibleTexts() {
    std::vector<std::string> texts;
    // Two items with the same text give two entries, and disabled items are listed too.
    for (const auto& found : m_scene.visibleTexts())
        texts.push_back(found.text.toStdString());
    return texts;
}

bool ModuleTarget::hasVisibleText(const std::string& text) {
    // Unlike visibleTexts, this skips disabled items, so a text listed there can be missing here.
    return m_scene.findText(QString::fromStdString(text)).item != nullptr;
}

bool ModuleTarget::tapText(const std::string& text) {
    const auto found = m_scene.findText(QString::fromStdString(text));
    if (!found.item)
        return false;
    // The rectangle is the part not clipped away, so the tap lands where the item shows: one
    // spanning y 580 to 640 in a window 600 high is tapped at y 590.
    m_scene.tap(found.sceneRect.center());
    return true;
}

bool ModuleTarget::tapName(const std::string& name) {
    const auto found = m_scene.findAccessibleName(QString::fromStdString(name));
    if (!found.item)
        return false;
    m_scene.tap(found.sceneRect.center());
    return true;
}

bool ModuleTarget::doubleTapText(const std::string& text) {
    const auto found = m_scene.findText(QString::fromStdString(text));
    if (!found.item)
        return false;
    m_scene.doubleTap(found.sceneRect.center());
    return true;
}

bool ModuleTarget::doubleTapName(const std::string& name) {
    const auto found = m_scene.findAccessibleName(QString::fromStdString(name));
    if (!found.item)
        return false;
    m_scene.doubleTap(found.sceneRect.center());
    return true;
}

bool ModuleTarget::dragSlider(int index, double value) {
    const auto sliders = m_scene.sliders();
    if (index < 0 || static_cast<std::size_t>(index) >= sliders.size())
        return false;
    // A value beyond the slider's range is clamped to its nearer end; false here means the slider
    // has no handle.
    return m_scene.dragSlider(*sliders[static_cast<std::size_t>(index)].item, value);
}

void ModuleTarget::swipe(int fromX, int fromY, int toX, int toY) {
    m_scene.drag(QPointF(fromX, fromY), QPointF(toX, toY));
}

bool ModuleTarget::swipeToText(bool up, const std::string& text) {
    constexpr int maxSwipes = 12;
    const QQuickWindow& window = *m_module.window();
    const QPointF middle(window.width() / 2.0, window.height() / 2.0);
    // Half of this on either side of the middle makes the drag. In a window 600 high, swiping up
    // goes from y 400 to y 200, and swiping down from 200 to 400.
    const QPointF third(0, (up ? 1 : -1) * window.height() / 3.0);
    for (int swipes = 0;; ++swipes) {
        if (hasVisibleText(text))
            return true;
        // Tested after the lookup, so the scene is still checked once after the twelfth swipe:
        // thirteen lookups at most.
        if (swipes == maxSwipes)
            return false;
        m_scene.drag(middle + third / 2, middle - third / 2);
    }
}

std::optional<AutomationTarget::Rect> ModuleTarget::textRect(const std::string& text) {
    return shownRect(m_scene.findText(QString::fromStdString(text)));
}

std::optional<AutomationTarget::Rect> ModuleTarget::nameRect(const std::string& name) {
    return shownRect(m_scene.findAccessibleName(QString::fromStdString(name)));
}

std::vector<std::string> ModuleTarget::routes() {
    return m_module.routeNames();
}

std::vector<AutomationTarget::Rect> ModuleTarget::videoRects() {
    std::vector<Rect> rects;
    for (const auto& found : m_scene.videos())
        rects.push_back(*shownRect(found));
    return rects;
}

void ModuleTarget::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    m_scene.pressKey(key, modifiers);
}

std::optional<AutomationTarget::Focus> ModuleTarget::focus() {
    const auto found = m_scene.activeFocus();
    if (!found.item)
        return std::nullopt;
    // This rectangle is the item's whole one, not cut by clipping, so it may reach outside the
    // window.
    return Focus{found.text.toStdString(), roundedRect(found.sceneRect)};
}

std::vector<AutomationTarget::TouchArea> ModuleTarget::touchAreas() {
    std::vector<TouchArea> areas;
    for (const auto& area : m_scene.touchAreas()) {
        // A control that nothing takes presses for keeps an empty optional, distinct from a
        // rectangle of zero size.
        areas.push_back(TouchArea{area.name.toStdString(), area.role.toStdString(), roundedRect(area.drawn),
                                  roundedRect(area.shown),
                                  area.press ? std::optional(roundedRect(*area.press)) : std::nullopt});
    }
    return areas;
}

// The result is the error text; nothing means that the PNG was written.
std::optional<std::string> ModuleTarget::screenshot(const std::string& path) {
    QQuickWindow* window = m_module.window();
    if (!window->isVisible())
        return "the module's window is closed";
    const QImage image = window->grabWindow();
    if (image.isNull())
        return "the window could not be captured";
    if (!image.save(QString::fromStdString(path), "PNG"))
        return "cannot write " + path;
    return std::nullopt;
}

void ModuleTarget::setPaused(bool paused) {
    m_module.setLifecycleState(paused ? AppLifecycleState::paused : AppLifecycleState::resumed);
}

bool ModuleTarget::advanceTime(std::int64_t ms, std::function<void()> onHandled) {
    if (!m_module.advanceTime(ms))
        return false;
    // The timers ran inside advanceTime, and the coroutines they resumed with them; what
    // those queued (view model rebuilds and the bindings they drive) runs now, and the
    // answer waits for a real timer, which fires only after the event loop has come round.
    QCoreApplication::sendPostedEvents();
    // Only one callback is held, and starting the timer again restarts it, so wait for the answer
    // before advancing further.
    m_onSettled = std::move(onHandled);
    m_settle.start();
    return true;
}

ModuleTarget::~ModuleTarget() {
    // The connection's context is the window, not this object, so it would otherwise outlast the
    // target and call into a destroyed one.
    QObject::disconnect(m_frameSwapped);
}

void ModuleTarget::setFrameHandler(std::function<void()> onDrawn) {
    m_onFrameDrawn = std::move(onDrawn);
    if (!m_onFrameDrawn) {
        // Clearing the handle along with the connection lets a later handler connect again; while
        // connected, a new handler merely replaces the stored function.
        QObject::disconnect(std::exchange(m_frameSwapped, {}));
    } else if (!m_frameSwapped) {
        // The window's own thread: a threaded render loop swaps on its render thread, and
        // the scene may be read only here. The handler may replace itself, so a copy runs.
        QQuickWindow* window = m_module.window();
        m_frameSwapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            if (const auto handler = m_onFrameDrawn)
                handler();
        });
    }
}

void ModuleTarget::back() {
    m_module.handleBack();
}

void ModuleTarget::quit() {
    // Called without a check, so the constructor must be given a callable function.
    m_onQuit();
}

} // namespace kelo::host
