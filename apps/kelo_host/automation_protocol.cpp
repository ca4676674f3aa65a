/*
 * Runs automation commands one at a time and turns their outcomes into one-line replies.
 * handleLine queues a line, next takes it off and marks the session busy, and run splits off the
 * arguments and calls the target. reply writes the result, clears the busy mark and schedules next
 * again. Commands that finish at once reply inside run; send, the waits, sleep and the advances
 * reply later from a callback, and the busy mark holds the queue until then. Because the waits
 * share one timer member, that mark also keeps two of them from overlapping.
 */
#include "automation_protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

namespace kelo::host {

namespace {

// One word split from the front of a line. Splitting rest again gives the next argument, so the
// last argument may itself contain spaces.
struct Command {
    std::string name;
    std::string rest; // everything after the first space
};

// Splits at the first space only: "500 Hello world" gives "500" and "Hello world". Without a space
// the whole line is the name and rest is empty. Spaces aren't collapsed, so a doubled space leaves
// rest starting with one.
Command parse(const std::string& line) {
    const auto space = line.find(' ');
    if (space == std::string::npos)
        return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

// Turns the two characters \n into a line break, which a command line could not carry itself. A
// backslash before any other character, or at the very end, is copied unchanged.
std::string unescapeText(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Replies are single lines whatever the message holds.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Accepts the text only if all of it is a number. "12ms" stops before the end, "" and " 5" fail to
// parse and a value too large for the type reports an error; each gives nothing, which callers
// answer with a usage error.
template <typename Number>
std::optional<Number> number(const std::string& text) {
    Number value{};
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty())
        return std::nullopt;
    return value;
}

// Shared by advance and advance-until-text, the two commands that need the target's advanceTime to
// succeed.
const char* const kNoVirtualTime =
    "error no-virtual-time the module runs on real time (start the host with --virtual-time)";

std::string jsonArray(const std::vector<std::string>& items) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : items)
        array.push_back(item);
    // Shown texts may hold anything; invalid UTF-8 must not stop the reply.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// nlohmann::json reads a list made only of string-and-value pairs as an object, so this gives
// {"x":..,"y":..} and not an array of pairs.
nlohmann::json jsonRect(const AutomationTarget::Rect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

// One key the key command accepts, by its exact, case-sensitive name, with the modifiers sent
// along with it.
struct KeyName {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Shift+Tab reaches an application as Backtab with Shift held.
const KeyName kKeys[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier},         {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},     {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier}, {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},       {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},           {"Down", Qt::Key_Down, Qt::NoModifier},
};

// Rectangles hold nothing but integers, so the plain dump cannot meet invalid UTF-8 and needs no
// error handler.
std::string jsonRects(const std::vector<AutomationTarget::Rect>& rects) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& rect : rects)
        array.push_back(jsonRect(rect));
    return array.dump();
}

// For values that carry names from the interface: compact output, non-ASCII text kept as it is,
// and invalid UTF-8 replaced, where the default handler would throw.
std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// press is written as null when the area has none, so every entry has the same five keys.
std::string jsonTouchAreas(const std::vector<AutomationTarget::TouchArea>& areas) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& area : areas) {
        array.push_back({{"name", area.name},
                         {"role", area.role},
                         {"drawn", jsonRect(area.drawn)},
                         {"shown", jsonRect(area.shown)},
                         {"press", area.press ? jsonRect(*area.press) : nlohmann::json()}});
    }
    return jsonText(array);
}

} // namespace

// Target and clock are kept by reference and must outlive the session.
AutomationSession::AutomationSession(AutomationTarget& target, platform::Clock& clock, Writer write)
    : m_target(target)
    , m_clock(clock)
    , m_write(std::move(write)) {}

// Trailing line breaks go, but other spaces stay because they may belong to a text argument. If a
// command is running, the line just waits in the queue; the reply to that command gets it going.
void AutomationSession::handleLine(const std::string& rawLine) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos)
        return;
    m_queue.push_back(std::move(line));
    if (!m_busy)
        next();
}

// Bypasses the queue and leaves the busy mark alone, so an event can appear between a command and
// its reply.
void AutomationSession::event(const std::string& text) {
    m_write("event " + oneLine(text));
}

// Loops as long as commands reply at once. A command that finishes later leaves m_busy set, which
// ends the loop until its reply schedules this method again. Extra scheduled calls do no harm:
// they find the session busy or the queue empty, or simply take the next line in order.
void AutomationSession::next() {
    while (!m_busy && !m_queue.empty()) {
        std::string line = std::move(m_queue.front());
        m_queue.pop_front();
        // Must come before run: a command that replies at once clears the mark inside run, and
        // setting it afterwards would block the queue for good.
        m_busy = true;
        run(line);
    }
}

// Has to be reached exactly once per command. A second call would put an extra line in the output
// and clear the busy mark of whatever command had started since.
void AutomationSession::reply(const std::string& line) {
    m_busy = false;
    m_write(oneLine(line));
    // A command finished from inside a callback: go on once that callback has returned.
    QMetaObject::invokeMethod(this, &AutomationSession::next, Qt::QueuedConnection);
}

void AutomationSession::run(const std::string& line) {
    const auto [name, rest] = parse(line);
    // Wrong arguments also get a reply, since without one the session would stay busy. The
    // branches return right after it so that no second reply follows.
    const auto usage = [this](const char* text) { reply(std::string("error bad-arguments usage: ") + text); };

    if (name == "send") {
        const Command call = parse(rest);
        if (call.name.empty())
            return usage("send <method> <argument>");
        // The argument goes on as typed, without unescaping \n, and may be empty. The session
        // stays busy until the target answers.
        m_target.send(call.name, call.rest, [this](AutomationTarget::Answer answer) {
            if (answer.success)
                reply("ok");
            else
                reply("error " + (answer.errorCode.empty() ? std::string("error") : answer.errorCode) + " " +
                      answer.errorMessage);
        });
    } else if (name == "wait-text" || name == "wait-name") {
        const Command args = parse(rest);
        const auto timeout = number<std::int64_t>(args.name);
        if (!timeout || *timeout < 0 || args.rest.empty())
            return usage(name == "wait-text" ? "wait-text <timeout-ms> <text>"
                                             : "wait-name <timeout-ms> <name>");
        // The timeout becomes a fixed point on the session's clock, so repeated looks don't extend
        // it: at 1000 with a timeout of 500, the wait ends at 1500.
        waitFor(name == "wait-text", unescapeText(args.rest), m_clock.now() + *timeout);
    } else if (name == "wait-drawn") {
        const Command args = parse(rest);
        const auto timeout = number<std::int64_t>(args.name);
        if (!timeout || *timeout < 0 || args.rest.empty())
            return usage("wait-drawn <timeout-ms> <text>");
        waitDrawn(unescapeText(args.rest), *timeout);
    } else if (name == "tap-text" || name == "tap-name" || name == "double-tap-text" ||
               name == "double-tap-name") {
        if (rest.empty())
            return usage(
                "tap-text <text> | tap-name <name> | double-tap-text <text> | double-tap-name <name>");
        const std::string text = unescapeText(rest);
        const bool found = name == "tap-text"          ? m_target.tapText(text)
                           : name == "tap-name"        ? m_target.tapName(text)
                           : name == "double-tap-text" ? m_target.doubleTapText(text)
                                                       : m_target.doubleTapName(text);
        reply(found ? "ok" : "not-found");
    } else if (name == "drag-slider") {
        const Command args = parse(rest);
        const auto index = number<int>(args.name);
        const auto value = number<double>(args.rest);
        if (!index || *index < 0 || !value)
            return usage("drag-slider <index> <value>");
        reply(m_target.dragSlider(*index, *value) ? "ok" : "not-found");
    } else if (name == "swipe") {
        // Peels off one number at a time: "10 700 10 200" gives x 10, y 700 and toX 10, whose rest
        // "200" is the fourth number. A fifth number would stay in that rest and fail to parse.
        const Command x = parse(rest);
        const Command y = parse(x.rest);
        const Command toX = parse(y.rest);
        const auto points = std::array{number<int>(x.name), number<int>(y.name), number<int>(toX.name),
                                       number<int>(toX.rest)};
        if (std::find(points.begin(), points.end(), std::nullopt) != points.end())
            return usage("swipe <x> <y> <to-x> <to-y>");
        m_target.swipe(*points[0], *points[1], *points[2], *points[3]);
        reply("ok");
    } else if (name == "swipe-to-text") {
        const Command args = parse(rest);
        if ((args.name != "up" && args.name != "down") || args.rest.empty())
            return usage("swipe-to-text up|down <text>");
        reply(m_target.swipeToText(args.name == "up", unescapeText(args.rest)) ? "ok" : "not-found");
    } else if (name == "rect-text" || name == "rect-name") {
        if (rest.empty())
            return usage("rect-text <text> | rect-name <name>");
        const std::string text = unescapeText(rest);
        const auto rect = name == "rect-text" ? m_target.textRect(text) : m_target.nameRect(text);
        reply(rect ? "ok " + jsonRect(*rect).dump() : "not-found");
    } else if (name == "texts" && rest.empty()) {
        reply("ok " + jsonArray(m_target.visibleTexts()));
    } else if (name == "routes" && rest.empty()) {
        reply("ok " + jsonArray(m_target.routes()));
    } else if (name == "videos" && rest.empty()) {
        reply("ok " + jsonRects(m_target.videoRects()));
    } else if (name == "key") {
        const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                       [&](const KeyName& known) { return rest == known.name; });
        if (key == std::end(kKeys))
            return usage("key Tab|Backtab|Space|Return|Enter|Escape|Left|Right|Up|Down");
        m_target.pressKey(key->key, key->modifiers);
        reply("ok");
    } else if (name == "focus" && rest.empty()) {
        const auto focus = m_target.focus();
        reply("ok " + (focus ? jsonText({{"name", focus->name}, {"rect", jsonRect(focus->rect)}}) : "null"));
    } else if (name == "touch-areas" && rest.empty()) {
        reply("ok " + jsonTouchAreas(m_target.touchAreas()));
    } else if (name == "screenshot") {
        if (rest.empty())
            return usage("screenshot <path>");
        // A value here means failure and holds the message; empty means the picture was saved.
        const auto failure = m_target.screenshot(rest);
        reply(failure ? "error screenshot " + *failure : "ok");
    } else if (name == "sleep") {
        const auto ms = number<std::int64_t>(rest);
        if (!ms || *ms < 0)
            return usage("sleep <ms>");
        m_timer = m_clock.startTimer(*ms, [this] { reply("ok"); });
    } else if (name == "advance") {
        const auto ms = number<std::int64_t>(rest);
        if (!ms || *ms < 0)
            return usage("advance <ms>");
        // When this returns false the callback doesn't run, so the error is the command's only
        // reply.
        if (!m_target.advanceTime(*ms, [this] { reply("ok"); }))
            reply(kNoVirtualTime);
    } else if (name == "advance-until-text") {
        const Command step = parse(rest);
        const Command args = parse(step.rest);
        const auto stepMs = number<std::int64_t>(step.name);
        const auto timeout = number<std::int64_t>(args.name);
        // The step must be above zero or the module's clock would never move. A timeout of zero is
        // allowed and still makes one step before the text is looked for.
        if (!stepMs || *stepMs <= 0 || !timeout || *timeout < 0 || args.rest.empty())
            return usage("advance-until-text <step-ms> <timeout-ms> <text>");
        advanceUntilText(*stepMs, unescapeText(args.rest), m_clock.now() + *timeout);
    } else if (name == "back" && rest.empty()) {
        m_target.back();
        reply("ok");
    } else if (name == "lifecycle") {
        if (rest != "paused" && rest != "resumed")
            return usage("lifecycle paused|resumed");
        m_target.setPaused(rest == "paused");
        reply("ok");
    } else if (name == "quit" && rest.empty()) {
        // Replies first so that the "ok" is written before the host is told to exit.
        reply("ok");
        m_target.quit();
    } else {
        // Also reached by commands that take no argument but were given one, such as "texts all".
        reply("error unknown-command " + name);
    }
}

// Looks before checking the deadline, so a timeout of 0 still gets one look and a match on the
// last look counts as "ok".
void AutomationSession::waitFor(bool byText, std::string target, std::int64_t deadline) {
    if (byText ? m_target.hasVisibleText(target) : m_target.nameRect(target).has_value())
        return reply("ok");
    if (m_clock.now() >= deadline)
        return reply("timeout");
    // Waits on a timer and not in a loop, so the event loop keeps running between looks. The last
    // wait is cut to the time left: with a timeout of 50 the looks come at about 0, 20, 40 and 50
    // ms.
    m_timer = m_clock.startTimer(std::min(kPollMs, deadline - m_clock.now()),
                                 [this, byText, target = std::move(target), deadline]() mutable {
                                     waitFor(byText, std::move(target), deadline);
                                 });
}

// A frame handler and a timer race, and whichever wins disarms the other. Otherwise the loser
// would send a second reply, perhaps in the middle of a later command.
void AutomationSession::waitDrawn(std::string text, std::int64_t timeout) {
    m_target.setFrameHandler([this, text = std::move(text)] {
        if (!m_target.hasVisibleText(text))
            return;
        m_timer.cancel();
        m_target.setFrameHandler({});
        reply("ok");
    });
    m_timer = m_clock.startTimer(timeout, [this] {
        m_target.setFrameHandler({});
        reply("timeout");
    });
}

// Steps first and looks afterwards, so even a text already shown costs one step. The deadline is
// on the session's clock, not the module's: with a step of 1000 and a timeout of 5000, the 100 ms
// pauses allow about 50 steps, or some 50 seconds of module time.
void AutomationSession::advanceUntilText(std::int64_t step, std::string text, std::int64_t deadline) {
    const bool advancing = m_target.advanceTime(step, [this, step, text, deadline]() mutable {
        if (m_target.hasVisibleText(text))
            return reply("ok");
        if (m_clock.now() >= deadline)
            return reply("timeout");
        m_timer = m_clock.startTimer(kStepPauseMs, [this, step, text = std::move(text), deadline]() mutable {
            advanceUntilText(step, std::move(text), deadline);
        });
    });
    if (!advancing)
        reply(kNoVirtualTime);
}

} // namespace kelo::host
