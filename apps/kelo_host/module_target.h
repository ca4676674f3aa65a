/*
 * Adapts a module host and its window to the automation interface. Most calls finish their work
 * before returning, while send, advanceTime and setFrameHandler report through callbacks. The last
 * two keep theirs in members until the settle timer or a drawn frame runs them.
 */
#pragma once

#include "automation_protocol.h"
#include "kelo/module_host.h"
#include "scene_inspector.h"

#include <QTimer>
#include <functional>

namespace kelo::host {

// The automation protocol's view of a running module and its window.
class ModuleTarget final : public AutomationTarget {
public:
    ModuleTarget(ModuleHost& module, std::function<void()> onQuit);
    ~ModuleTarget() override;

    void send(const std::string& method, const std::string& argument,
              std::function<void(Answer)> onAnswer) override;
    std::vector<std::string> visibleTexts() override;
    bool hasVisibleText(const std::string& text) override;
    bool tapText(const std::string& text) override;
    bool tapName(const std::string& name) override;
    bool doubleTapText(const std::string& text) override;
    bool doubleTapName(const std::string& name) override;
    // The index counts visible, enabled sliders from zero in reading order.
    bool dragSlider(int index, double value) override;
    void swipe(int fromX, int fromY, int toX, int toY) override;
    bool swipeToText(bool up, const std::string& text) override;
    std::optional<Rect> textRect(const std::string& text) override;
    std::optional<Rect> nameRect(const std::string& name) override;
    std::vector<std::string> routes() override;
    std::vector<Rect> videoRects() override;
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    std::optional<Focus> focus() override;
    std::vector<TouchArea> touchAreas() override;
    std::optional<std::string> screenshot(const std::string& path) override;
    void setPaused(bool paused) override;
    // When this returns false, onHandled is dropped without being called.
    bool advanceTime(std::int64_t ms, std::function<void()> onHandled) override;
    // An empty function ends the calls.
    void setFrameHandler(std::function<void()> onDrawn) override;
    void back() override;
    void quit() override;

    // Whether a picture shown is still on its way.
    bool picturesLoading() const { return !m_scene.loadingPictures().empty(); }

private:
    // Not owned: the module and its window must outlive this object's use of them, since the
    // inspector below refers to that window.
    ModuleHost& m_module;
    SceneInspector m_scene;
    std::function<void()> m_onQuit;
    // Its timeout handler captures this object, which is sound because the timer is a member and
    // its connection ends with it.
    QTimer m_settle;
    // Empty except between a successful advanceTime and the timer's next timeout.
    std::function<void()> m_onSettled;
    std::function<void()> m_onFrameDrawn;
    // Only while a handler waits: a window with nobody watching pays nothing per frame.
    QMetaObject::Connection m_frameSwapped;
};

} // namespace kelo::host
