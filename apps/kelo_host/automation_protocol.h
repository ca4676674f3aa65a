#pragma once

#include "platform/clock.h"

#include <QObject>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelo::host {

// What the automation protocol drives: the module in its window.
class AutomationTarget {
public:
    struct Answer {
        bool success = true;
        std::string errorCode;
        std::string errorMessage;
    };
    // In window coordinates.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // The item with active focus: its accessible name (or text) and where it is.
    struct Focus {
        std::string name;
        Rect rect;
    };
    // A control a finger presses (SceneInspector::TouchArea).
    struct TouchArea {
        std::string name;
        std::string role;
        Rect drawn;
        Rect shown;
        std::optional<Rect> press;
    };

    virtual ~AutomationTarget() = default;
    virtual void send(const std::string& method, const std::string& argument,
                      std::function<void(Answer)> onAnswer) = 0;
    virtual std::vector<std::string> visibleTexts() = 0;
    virtual bool hasVisibleText(const std::string& text) = 0;
    // False when no visible, enabled item matches.
    virtual bool tapText(const std::string& text) = 0;
    virtual bool tapName(const std::string& name) = 0;
    virtual bool doubleTapText(const std::string& text) = 0;
    virtual bool doubleTapName(const std::string& name) = 0;
    virtual bool dragSlider(int index, double value) = 0;
    // A finger's drag across the window, from one point to another.
    virtual void swipe(int fromX, int fromY, int toX, int toY) = 0;
    // Swipes the middle of the window up (to what lies below) or down until the text
    // shows; false when it never does.
    virtual bool swipeToText(bool up, const std::string& text) = 0;
    // Where the item tapText or tapName would tap is shown, less what is clipped away;
    // nothing when there is none.
    virtual std::optional<Rect> textRect(const std::string& text) = 0;
    virtual std::optional<Rect> nameRect(const std::string& name) = 0;
    virtual std::vector<std::string> routes() = 0;
    // Where the visible clips draw their pictures, in reading order. A target that shows
    // no video has none.
    virtual std::vector<Rect> videoRects() { return {}; }
    // A key's press and release, as a keyboard gives them to the window.
    virtual void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) = 0;
    // Nothing when no item has the focus.
    virtual std::optional<Focus> focus() = 0;
    // The controls shown, in reading order.
    virtual std::vector<TouchArea> touchAreas() = 0;
    // An error message, or nothing on success.
    virtual std::optional<std::string> screenshot(const std::string& path) = 0;
    virtual void setPaused(bool paused) = 0;
    // Moves the module's virtual clock; `onHandled` runs once the module has handled what
    // fell due. False, and nothing happens, when the module runs on real time.
    virtual bool advanceTime(std::int64_t ms, std::function<void()> onHandled) = 0;
    // Runs `onDrawn` after each frame the window puts on screen, until it is replaced; an
    // empty function stops it.
    virtual void setFrameHandler(std::function<void()> onDrawn) = 0;
    // The platform back action.
    virtual void back() = 0;
    virtual void quit() = 0;
};

// The line protocol of `kelo_host --automation`. Each command line gets exactly one reply
// line, starting with "ok", "error", "timeout" or "not-found"; commands run one after
// the other, in the order received. Lines the session writes unasked start with "event ".
//
//   send <method> <argument to end of line>   ok | error <code> <message>
//   wait-text <timeout-ms> <text>             ok | timeout
//   wait-name <timeout-ms> <name>             ok | timeout
//   wait-drawn <timeout-ms> <text>            ok | timeout
//   tap-text <text> | tap-name <name>         ok | not-found
//   double-tap-text <text> | double-tap-name <name>
//                                             ok | not-found
//   drag-slider <index> <value>               ok | not-found
//   swipe <x> <y> <to-x> <to-y>               ok
//   swipe-to-text up|down <text>              ok | not-found
//   rect-text <text> | rect-name <name>       ok {"x","y","width","height"} | not-found
//   texts | routes                            ok <JSON array of strings>
//   videos                                    ok <JSON array of {"x","y","width","height"}>
//   key Tab|Backtab|Space|Return|Enter|Escape|Left|Right|Up|Down
//                                             ok
//   focus                                     ok {"name","rect"} | ok null
//   touch-areas                               ok <JSON array of {"name","role","drawn",
//                                                 "shown","press"}>
//   screenshot <path>                         ok | error screenshot <message>
//   sleep <ms>                                ok
//   advance <ms>                              ok | error no-virtual-time <message>
//   advance-until-text <step-ms> <timeout-ms> <text>
//                                             ok | timeout | error no-virtual-time <message>
//   back                                      ok
//   lifecycle paused|resumed                  ok
//   quit                                      ok, then the host exits
//
// A swipe is a drag that stops before the finger lifts, so it moves what it scrolls by
// its own length and flings nothing on. swipe-to-text swipes a third of the window at a
// time, a few times at most. In a text argument the two characters \n stand for a line
// break. The session's own waits (wait-text, wait-name, sleep) run on the clock it is
// given, never on the module's: `advance` moves only the module's virtual clock.
// advance-until-text moves the module's clock a step at a time, with a short real pause
// between steps, until the text shows: for count-downs that start only once real work
// (opening a clip) has finished. `wait-drawn` answers at the end of the first frame put on
// screen that shows the text, not at a later look: the moment what a tap brings up is
// there to see, for timing. A text already shown waits for the next frame, which comes
// only when something changes.
//
// `key` presses and releases a key as a keyboard would, through the window: the module's
// shortcuts (Escape is the back action) and then the item with active focus get it, and
// Tab and Backtab move the focus as the module's keyboard navigation moves it. `focus` names the item
// with active focus by its accessible name, or else its text ("" when it has neither),
// with its rectangle; null when no item has the focus. `touch-areas` lists every
// visible, enabled control shown (a button, check box, radio button, slider, combo box
// or link), in reading order: its accessible name, its role as AT-SPI names it ("push
// button", "check box"...), the rectangle it is drawn in ("drawn"), the part of that
// not clipped away ("shown"), and "press", the bounding box of the items that take its
// presses (a MouseArea or TapHandler on the control or below it, or else the topmost one
// covering its middle), less what clipping parents cut off; null when nothing does.
class AutomationSession : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const std::string& line)>;

    AutomationSession(AutomationTarget& target, platform::Clock& clock, Writer write);

    // Takes one line of input; blank lines are skipped.
    void handleLine(const std::string& line);
    // Writes "event <text>" at once, between replies.
    void event(const std::string& text);

    // Nothing running and nothing waiting.
    bool idle() const { return !m_busy && m_queue.empty(); }

    // How often wait-text and wait-name look again.
    static constexpr std::int64_t kPollMs = 20;
    // The real pause between two steps of advance-until-text.
    static constexpr std::int64_t kStepPauseMs = 100;

private:
    void next();
    void run(const std::string& line);
    void reply(const std::string& line);
    // Until the text, or the control of that accessible name, shows.
    void waitFor(bool byText, std::string target, std::int64_t deadline);
    void waitDrawn(std::string text, std::int64_t timeout);
    void advanceUntilText(std::int64_t step, std::string text, std::int64_t deadline);

    AutomationTarget& m_target;
    platform::Clock& m_clock;
    Writer m_write;
    std::deque<std::string> m_queue;
    bool m_busy = false;
    platform::Timer m_timer;
};

} // namespace kelo::host
