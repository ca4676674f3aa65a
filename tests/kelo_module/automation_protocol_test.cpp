/*
 * Feeds command lines to an automation session and compares the exact lines it writes back. A
 * scripted scene stands in for the app: it answers lookups from plain vectors, logs gestures as
 * strings and parks callbacks until a test fires them. Commands that wait stay pending until the
 * test moves the fake clock, draws a frame or runs a parked callback. Later commands queue behind
 * them, so the tests pump the Qt event loop before they look at the output again.
 */
#include "automation_protocol.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace kelo::host {
namespace {

// A scene described by data: what is shown, what can be tapped.
class FakeTarget final : public AutomationTarget {
public:
    // The default scene has one text, one name and one slider, which is enough for the command
    // table to show both hits and misses.
    std::vector<std::string> texts = {"Powered by"};
    std::vector<std::string> names = {"Close"};
    std::vector<std::string> routeStack = {"splash-page"};
    // Found indexes end at sliderCount - 1: with 1, index 0 is found and index 1 is not.
    int sliderCount = 1;
    // Log in call order. Gestures that look something up are logged only when they find it, so a
    // miss shows up as an absent entry.
    std::vector<std::string> actions;
    // Holds the callback of a send while answerAtOnce is false. There is one slot, so a second
    // send would overwrite the first callback.
    std::function<void(Answer)> pendingAnswer;
    bool answerAtOnce = true;
    // A default-constructed Answer has to come out as a plain "ok"; the command table and the
    // later pendingAnswer({}) both count on it.
    Answer nextAnswer;
    bool virtualTime = true;
    // Set while the module is still handling an advance.
    std::function<void()> pendingAdvance;
    // Left empty, this makes the focus command reply "ok null".
    std::optional<Focus> focused;
    std::vector<TouchArea> areas;

    void send(const std::string& method, const std::string& argument,
              std::function<void(Answer)> onAnswer) override {
        // Logged before the callback runs, so whatever the answer sets off comes later in the log.
        actions.push_back("send " + method + " " + argument);
        if (answerAtOnce)
            onAnswer(nextAnswer);
        else
            pendingAnswer = std::move(onAnswer);
    }
    std::vector<std::string> visibleTexts() override { return texts; }
    // Compares whole strings: "Powered" alone would not match "Powered by".
    bool hasVisibleText(const std::string& text) override {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The lookup is made first; act then turns its result into both the log entry and the return
    // value. False is what the session reports as not-found.
    bool tapText(const std::string& text) override { return act("tap-text " + text, hasVisibleText(text)); }
    bool tapName(const std::string& name) override { return act("tap-name " + name, named(name)); }
    bool doubleTapText(const std::string& text) override {
        return act("double-tap-text " + text, hasVisibleText(text));
    }
    bool doubleTapName(const std::string& name) override {
        return act("double-tap-name " + name, named(name));
    }
    // Checks just the upper bound, since the session already turns down a negative index as
    // bad-arguments. std::to_string prints six decimals, so 3.5 is logged as "3.500000".
    bool dragSlider(int index, double value) override {
        return act("drag-slider " + std::to_string(index) + " " + std::to_string(value), index < sliderCount);
    }
    // Has no lookup and no result, so a swipe cannot miss, and a target off the screen such as y =
    // -100 is passed on as it is.
    void swipe(int fromX, int fromY, int toX, int toY) override {
        actions.push_back("swipe " + std::to_string(fromX) + "," + std::to_string(fromY) + " " +
                          std::to_string(toX) + "," + std::to_string(toY));
    }
    // Simulates no scrolling: the text counts as reached when it is already in texts.
    bool swipeToText(bool up, const std::string& text) override {
        return act(std::string("swipe-to-text ") + (up ? "up " : "down ") + text, hasVisibleText(text));
    }
    // Four different numbers, in the order x, y, width, height, so that two swapped fields would
    // show in the JSON reply.
    std::optional<Rect> textRect(const std::string& text) override {
        return hasVisibleText(text) ? std::optional(Rect{10, 20, 30, 40}) : std::nullopt;
    }
    std::optional<Rect> nameRect(const std::string& name) override {
        return named(name) ? std::optional(Rect{1, 2, 3, 4}) : std::nullopt;
    }
    std::vector<std::string> routes() override { return routeStack; }
    // An empty optional means success and a string is the error message. The call is logged before
    // the path is checked, so a failed screenshot is in actions too, unlike a missed tap.
    std::optional<std::string> screenshot(const std::string& path) override {
        actions.push_back("screenshot " + path);
        if (path.starts_with("/nope"))
            return "cannot write " + path;
        return std::nullopt;
    }
    void setPaused(bool paused) override { actions.push_back(paused ? "paused" : "resumed"); }
    // Returning false refuses the advance, with no log entry and the callback dropped. Returning
    // true only parks the callback: the command stays open until a test runs it, and no clock
    // moves.
    bool advanceTime(std::int64_t ms, std::function<void()> onHandled) override {
        if (!virtualTime)
            return false;
        actions.push_back("advance " + std::to_string(ms));
        pendingAdvance = std::move(onHandled);
        return true;
    }
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) override {
        // QKeySequence writes the modifiers out, so the log shows which ones the session added:
        // Enter arrives as "Num+Enter" and Backtab as "Shift+Backtab".
        actions.push_back("key " + QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString());
    }
    std::optional<Focus> focus() override { return focused; }
    std::vector<TouchArea> touchAreas() override { return areas; }
    // Replaces the previous handler; an empty function ends the watching.
    void setFrameHandler(std::function<void()> onDrawn) override { frameHandler = std::move(onDrawn); }
    void back() override { actions.push_back("back"); }
    void quit() override { actions.push_back("quit"); }

    std::function<void()> frameHandler;
    void drawFrame() {
        // Calls a copy, because the handler may clear or replace frameHandler while it runs, which
        // would destroy the function being executed.
        if (const auto onDrawn = frameHandler)
            onDrawn();
    }

private:
    bool named(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The one place where a lookup result decides about logging, so the tap, drag and
    // swipe-to-text methods treat a miss alike.
    bool act(std::string action, bool found) {
        if (found)
            actions.push_back(std::move(action));
        return found;
    }
};

class AutomationProtocolTest : public ::testing::Test {
protected:
    FakeTarget target;
    platform::FakeClock clock;
    std::vector<std::string> output;
    // Declared last, so it is built after the target, clock and output it works with and destroyed
    // before them.
    AutomationSession session{target, clock, [this](const std::string& line) { output.push_back(line); }};

    // Clears the output first, hands over all lines without a pause and pumps the event loop once
    // at the end. The result is what could be answered without moving the clock.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        output.clear();
        for (const auto& line : lines)
            session.handleLine(line);
        QCoreApplication::processEvents();
        return output;
    }
    // For commands that finish without outside help. Exactly one output line is expected, so a
    // missing or a doubled reply fails here, with the command as the label.
    std::string reply(const std::string& line) {
        const auto lines = run({line});
        EXPECT_EQ(lines.size(), 1u) << line;
        return lines.empty() ? "" : lines.back();
    }
};

TEST_F(AutomationProtocolTest, EachCommandGetsItsReply) {
    struct Case {
        const char* line;
        const char* reply;
    };
    // The rows run in order on one session, and the check of actions below depends on that order.
    // Every row after quit expects an error, so quit stays the last entry in the log. A trailing
    // text or path runs to the end of the line, spaces included: "/tmp/a b.png" is one path. JSON
    // keys come in alphabetical order, so height stands before x.
    const Case cases[] = {
        {"send getResult {\"startingPage\": \"minis\"}", "ok"},
        {"texts", R"(ok ["Powered by"])"},
        {"routes", R"(ok ["splash-page"])"},
        {"tap-text Powered by", "ok"},
        {"tap-text Nothing like it", "not-found"},
        {"tap-name Close", "ok"},
        {"tap-name Back", "not-found"},
        {"double-tap-text Powered by", "ok"},
        {"double-tap-text Nothing like it", "not-found"},
        {"double-tap-name Close", "ok"},
        {"drag-slider 0 3.5", "ok"},
        {"drag-slider 1 2", "not-found"},
        {"swipe 180 500 180 -100", "ok"},
        {"swipe-to-text up Powered by", "ok"},
        {"swipe-to-text down Nothing like it", "not-found"},
        {"rect-text Powered by", R"(ok {"height":40,"width":30,"x":10,"y":20})"},
        {"rect-text Nothing like it", "not-found"},
        {"rect-name Close", R"(ok {"height":4,"width":3,"x":1,"y":2})"},
        {"rect-name Back", "not-found"},
        {"screenshot /tmp/a b.png", "ok"},
        {"screenshot /nope/x.png", "error screenshot cannot write /nope/x.png"},
        {"lifecycle paused", "ok"},
        {"lifecycle resumed", "ok"},
        {"back", "ok"},
        {"key Tab", "ok"},
        {"key Backtab", "ok"},
        {"key Space", "ok"},
        {"key Enter", "ok"},
        {"key Escape", "ok"},
        {"focus", "ok null"},
        {"touch-areas", "ok []"},
        {"wait-text 0 Powered by", "ok"},
        {"wait-name 0 Close", "ok"},
        {"quit", "ok"},
        {"advance-until-text 0 100 x", "error bad-arguments usage: advance-until-text <step-ms> <timeout-ms> <text>"},
        {"advance-until-text 100 100", "error bad-arguments usage: advance-until-text <step-ms> <timeout-ms> <text>"},
        {"dance", "error unknown-command dance"},
        {"texts please", "error unknown-command texts"},
        {"back now", "error unknown-command back"},
        {"send", "error bad-arguments usage: send <method> <argument>"},
        {"wait-text soon Powered by", "error bad-arguments usage: wait-text <timeout-ms> <text>"},
        {"wait-text 100", "error bad-arguments usage: wait-text <timeout-ms> <text>"},
        {"wait-name soon Close", "error bad-arguments usage: wait-name <timeout-ms> <name>"},
        {"wait-drawn soon Done", "error bad-arguments usage: wait-drawn <timeout-ms> <text>"},
        {"wait-drawn 100", "error bad-arguments usage: wait-drawn <timeout-ms> <text>"},
        {"drag-slider one 2", "error bad-arguments usage: drag-slider <index> <value>"},
        {"drag-slider -1 2", "error bad-arguments usage: drag-slider <index> <value>"},
        {"sleep -5", "error bad-arguments usage: sleep <ms>"},
        {"advance", "error bad-arguments usage: advance <ms>"},
        {"advance soon", "error bad-arguments usage: advance <ms>"},
        {"advance -5", "error bad-arguments usage: advance <ms>"},
        {"advance 1.5", "error bad-arguments usage: advance <ms>"},
        {"lifecycle asleep", "error bad-arguments usage: lifecycle paused|resumed"},
        {"tap-name", "error bad-arguments usage: tap-text <text> | tap-name <name> | double-tap-text <text> | "
                     "double-tap-name <name>"},
        {"swipe 1 2 3", "error bad-arguments usage: swipe <x> <y> <to-x> <to-y>"},
        {"swipe 1 2 3 four", "error bad-arguments usage: swipe <x> <y> <to-x> <to-y>"},
        {"rect-name", "error bad-arguments usage: rect-text <text> | rect-name <name>"},
        {"swipe-to-text up", "error bad-arguments usage: swipe-to-text up|down <text>"},
        {"swipe-to-text sideways Powered by", "error bad-arguments usage: swipe-to-text up|down <text>"},
        {"key", "error bad-arguments usage: key Tab|Backtab|Space|Return|Enter|Escape|Left|Right|Up|Down"},
        {"key tab", "error bad-arguments usage: key Tab|Backtab|Space|Return|Enter|Escape|Left|Right|Up|Down"},
        {"key F1", "error bad-arguments usage: key Tab|Backtab|Space|Return|Enter|Escape|Left|Right|Up|Down"},
        {"focus now", "error unknown-command focus"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reply(c.line), c.reply) << c.line;
    // Misses and rejected lines leave no trace here, which shows that bad arguments were stopped
    // before they reached the target.
    EXPECT_EQ(target.actions,
              (std::vector<std::string>{"send getResult {\"startingPage\": \"minis\"}", "tap-text Powered by",
                                        "tap-name Close", "double-tap-text Powered by", "double-tap-name Close",
                                        "drag-slider 0 3.500000", "swipe 180,500 180,-100",
                                        "swipe-to-text up Powered by",
                                        "screenshot /tmp/a b.png", "screenshot /nope/x.png", "paused",
                                        "resumed", "back", "key Tab", "key Shift+Backtab", "key Space",
                                        "key Num+Enter", "key Esc", "quit"}));
}

TEST_F(AutomationProtocolTest, FocusAndTouchAreasAnswerJson) {
    // The quotes in the name must come out escaped inside the JSON string.
    target.focused = AutomationTarget::Focus{"Pause \"now\"", {1, 2, 3, 4}};
    EXPECT_EQ(reply("focus"), R"(ok {"name":"Pause \"now\"","rect":{"height":4,"width":3,"x":1,"y":2}})");
    // The fields are name, role, drawn, shown and press. Drawn and shown differ in height, 35
    // against 30, so mixing them up would be noticed; the second area has no press rectangle and
    // must give null.
    target.areas = {{"Back", "push button", {24, 48, 35, 35}, {24, 48, 35, 30}, AutomationTarget::Rect{17, 41, 48, 48}},
                    {"Card", "check box", {0, 0, 10, 10}, {0, 0, 10, 10}, std::nullopt}};
    EXPECT_EQ(reply("touch-areas"),
              R"(ok [{"drawn":{"height":35,"width":35,"x":24,"y":48},"name":"Back",)"
              R"("press":{"height":48,"width":48,"x":17,"y":41},"role":"push button",)"
              R"("shown":{"height":30,"width":35,"x":24,"y":48}},)"
              R"({"drawn":{"height":10,"width":10,"x":0,"y":0},"name":"Card","press":null,"role":"check box",)"
              R"("shown":{"height":10,"width":10,"x":0,"y":0}}])");
}

TEST_F(AutomationProtocolTest, ErrorAnswersCarryCodeAndMessageOnOneLine) {
    // A newline in the message would split the reply in two for a reader that works line by line,
    // so it becomes a space.
    target.nextAnswer = {false, "invalid-payload", "line one\nline two"};
    EXPECT_EQ(reply("send getResult nope"), "error invalid-payload line one line two");
    // With an empty code the word "error" takes its place, so the message is not mistaken for the
    // code.
    target.nextAnswer = {false, "", "no code"};
    EXPECT_EQ(reply("send getResult nope"), "error error no code");
}

TEST_F(AutomationProtocolTest, TextsAreJsonEvenWhenTheyHoldQuotesOrBrokenUtf8) {
    // A lone 0xFF byte is not valid UTF-8. It comes out as U+FFFD, whose UTF-8 bytes are EF BF BD.
    target.texts = {"Say \"hi\"", "Movement\nHealth Dashboard", "\xff"};
    EXPECT_EQ(reply("texts"), "ok [\"Say \\\"hi\\\"\",\"Movement\\nHealth Dashboard\",\"\xEF\xBF\xBD\"]");
    // The command holds a backslash and an n, not a real newline, and still has to match the text
    // that contains one. With a timeout of 0 a text already shown is enough for "ok".
    EXPECT_EQ(reply("wait-text 0 Movement\\nHealth Dashboard"), "ok");
}

TEST_F(AutomationProtocolTest, CommandsRunOneAfterTheOtherAndEventsComeBetweenReplies) {
    target.answerAtOnce = false;
    // The empty and the blank line get no reply at all; the full output compared at the end would
    // show one.
    run({"send getResult {}", "routes", "", "   "});
    EXPECT_TRUE(output.empty()) << "routes waits for the answer of send";
    EXPECT_FALSE(session.idle());

    // An event is written at once although send is still open, so it comes before the "ok" that
    // send gets afterwards.
    session.event("receiveResult {\"a\":1}");
    target.pendingAnswer({});
    QCoreApplication::processEvents();
    EXPECT_EQ(output,
              (std::vector<std::string>{"event receiveResult {\"a\":1}", "ok", R"(ok ["splash-page"])"}));
    EXPECT_TRUE(session.idle());
}

TEST_F(AutomationProtocolTest, WaitTextAndWaitNameLookUntilTheyShowOrTimeRunsOut) {
    // Both commands follow the same rules, so one loop runs them, each with a pointer to the list
    // it searches.
    const std::pair<const char*, std::vector<std::string>*> waits[] = {{"wait-text", &target.texts},
                                                                       {"wait-name", &target.names}};
    for (const auto& [command, shown] : waits) {
        *shown = {};
        run({std::string(command) + " 100 Done"});
        clock.advance(60);
        EXPECT_TRUE(output.empty()) << command;
        *shown = {"Done"};
        // One poll period after the text appears is enough for the session to look again, wherever
        // its earlier looks fell.
        clock.advance(AutomationSession::kPollMs);
        QCoreApplication::processEvents();
        EXPECT_EQ(output, std::vector<std::string>{"ok"}) << command;

        *shown = {};
        run({std::string(command) + " 100 Done"});
        // One millisecond short of the deadline the wait is still open; the next one ends it with
        // "timeout", which is a reply of its own and not an error.
        clock.advance(99);
        EXPECT_TRUE(output.empty()) << command;
        clock.advance(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(output, std::vector<std::string>{"timeout"}) << command;
    }
}

TEST_F(AutomationProtocolTest, WaitDrawnAnswersAtTheFirstFrameThatShowsTheText) {
    target.texts = {};
    run({"wait-drawn 100 Done", "routes"});
    target.drawFrame();
    EXPECT_TRUE(output.empty()) << "a frame without the text";
    target.texts = {"Done"};
    // Moving the clock with the text present would satisfy wait-text. Here it must not, since only
    // a frame counts.
    clock.advance(60);
    EXPECT_TRUE(output.empty()) << "shown, but not drawn yet";
    target.drawFrame();
    QCoreApplication::processEvents();
    EXPECT_EQ(output, (std::vector<std::string>{"ok", R"(ok ["splash-page"])"}));
    EXPECT_FALSE(target.frameHandler) << "no more frames are watched";
    // The clock now stands at 160, past the 100 of the first wait. A deadline left running would
    // add a third line.
    clock.advance(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(output.size(), 2u) << "the deadline of an answered wait is gone";

    // A frame without the text neither answers nor extends the wait, and the timeout path has to
    // remove the frame handler as well.
    run({"wait-drawn 100 Never"});
    target.drawFrame();
    clock.advance(99);
    EXPECT_TRUE(output.empty());
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(output, std::vector<std::string>{"timeout"});
    EXPECT_FALSE(target.frameHandler);
}

TEST_F(AutomationProtocolTest, SleepRepliesWhenTheTimeHasPassed) {
    // The queued routes shows that sleep holds back the commands behind it, not just its own
    // reply.
    run({"sleep 250", "routes"});
    clock.advance(249);
    EXPECT_TRUE(output.empty());
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(output, (std::vector<std::string>{"ok", R"(ok ["splash-page"])"}));
}

TEST_F(AutomationProtocolTest, AdvanceRepliesOnceTheModuleHasHandledWhatFellDue) {
    run({"advance 5000", "routes"});
    EXPECT_TRUE(output.empty()) << "the module is still handling its timers";
    ASSERT_TRUE(target.pendingAdvance);
    // The slot is emptied before the callback runs, so a new advance requested from inside it
    // would not be overwritten or lost.
    std::exchange(target.pendingAdvance, {})();
    QCoreApplication::processEvents();
    EXPECT_EQ(output, (std::vector<std::string>{"ok", R"(ok ["splash-page"])"}));
    EXPECT_EQ(target.actions, std::vector<std::string>{"advance 5000"});
    // Advancing the module's time by 5000 leaves the session's clock at 0; the two are separate.
    EXPECT_EQ(clock.now(), 0) << "the session's own waits keep their clock";
}

TEST_F(AutomationProtocolTest, AdvanceWithoutVirtualTimeIsAnError) {
    target.virtualTime = false;
    for (const char* line : {"advance 1000", "advance-until-text 1000 5000 0:29"}) {
        const std::string answer = reply(line);
        // Only the code is fixed; the wording after it is free to change.
        EXPECT_TRUE(answer.starts_with("error no-virtual-time ")) << line << ": " << answer;
    }
    EXPECT_TRUE(target.actions.empty());
}

TEST_F(AutomationProtocolTest, AdvanceUntilTextStepsUntilTheTextShowsOrTimeRunsOut) {
    target.texts = {"0:30"};
    // The text is looked for after each handled step, and kStepPauseMs on the session's clock
    // separates one step from the next.
    run({"advance-until-text 1000 1000 0:29"});
    std::exchange(target.pendingAdvance, {})();
    EXPECT_TRUE(output.empty()) << "not shown after the first step";
    // Letting the pause pass makes the session ask for the second step, which fills pendingAdvance
    // again for the next exchange.
    clock.advance(AutomationSession::kStepPauseMs);
    target.texts = {"0:29"};
    std::exchange(target.pendingAdvance, {})();
    QCoreApplication::processEvents();
    EXPECT_EQ(output, std::vector<std::string>{"ok"});
    EXPECT_EQ(target.actions, (std::vector<std::string>{"advance 1000", "advance 1000"}));

    // Clears the two steps from above so that the count at the end covers this command alone.
    target.actions.clear();
    // The timeout is measured on the session's clock, not in advanced time: two steps already make
    // 1000 ms of module time, far over 150, yet the command is still open. It ends after the third
    // step, when two pauses have passed.
    run({"advance-until-text 500 150 Never"});
    std::exchange(target.pendingAdvance, {})();
    clock.advance(AutomationSession::kStepPauseMs);
    std::exchange(target.pendingAdvance, {})();
    EXPECT_TRUE(output.empty()) << "the deadline has not passed yet";
    clock.advance(AutomationSession::kStepPauseMs);
    std::exchange(target.pendingAdvance, {})();
    QCoreApplication::processEvents();
    EXPECT_EQ(output, std::vector<std::string>{"timeout"});
    EXPECT_EQ(target.actions.size(), 3u);
}

} // namespace
} // namespace kelo::host
