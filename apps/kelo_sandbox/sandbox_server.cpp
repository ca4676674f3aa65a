/*
 * Runs the sandbox's HTTP(S) service on cpp-httplib, which calls one catch-all handler from its
 * worker threads. Impl::handle records a request, applies the configured delay and faults, then
 * passes it to the media folder or to the first route whose pattern and method fit; paths under
 * /_sandbox/ branch off before that. A route handler returns plain JSON or throws HttpError, and
 * the code around it adds the wrapper, the status and the media addresses. Worker threads share
 * the content, user state, request log and workout counter. The port must be bound before serving,
 * and stop() releases held requests before it joins the thread.
 */
#include "kelo_sandbox/sandbox_server.h"

#include "kelo_sandbox/http_error.h"
#include "kelo_sandbox/media_files.h"
#include "kelo_sandbox/movement_health.h"
#include "kelo_sandbox/relief_flow.h"
#include "kelo_sandbox/request_log.h"
#include "kelo_sandbox/user_state.h"
#include "kelo_sandbox/workout_builder.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <thread>

namespace kelo::sandbox {

namespace {

// The module has two clients: one unwraps "result" and judges by the status alone, the
// other reads the "success"/"result"/"error_message" envelope. Each route answers in
// the style its client reads, errors included.
enum class Style { resource, envelope };

// What a route handler sees of one request. The request is held by reference, so a Call must not
// outlive the handler call it was built for.
struct Call {
    const httplib::Request& request;
    std::vector<std::string> captures;
    std::vector<std::pair<std::string, std::string>> query;

    // The first entry wins when a parameter is repeated. A parameter given without text comes back
    // as an empty string, which callers can tell from an absent one.
    std::optional<std::string> param(std::string_view name) const {
        for (const auto& [key, value] : query) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }

    // Some handlers call this only for its check and drop the result, so that a request without a
    // user is refused even where the answer does not depend on the user.
    std::string userId() const {
        const auto userId = param("user_id");
        if (!userId)
            throw badRequest("the query parameter user_id is required");
        if (userId->empty())
            throw badRequest("the query parameter user_id must not be empty");
        return *userId;
    }

    // The route patterns accept any run of digits, so the number may not fit an int. 99999999999
    // makes from_chars report out of range, and the client gets "no such id" rather than an
    // internal error. Only routes with a capture group may call this, because at(0) throws without
    // one.
    int idCapture() const {
        int id = 0;
        const std::string& text = captures.at(0);
        const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (problem != std::errc() || end != text.data() + text.size())
            throw notFound("no such id " + text);
        return id;
    }

    // An empty body is a parse error too, so it gets the same refusal as broken JSON.
    Json jsonBody() const {
        try {
            return Json::parse(request.body);
        } catch (const nlohmann::json::parse_error&) {
            throw badRequest("the body is not JSON");
        }
    }
};

using Handler = std::function<Json(const Call&)>;

// One method on one path. A path that takes both GET and POST has two entries, and these must
// share a style, because styleFor looks at the path alone.
struct Route {
    std::string method;
    // Matched with regex_match, so it has to cover the whole path and not just a part of it.
    std::regex pattern;
    Style style;
    Handler handler;
};

std::string dumpJson(const Json& value) {
    // Echoed client text may not be UTF-8; replace rather than fail the whole answer.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// gmtime_r fills a local struct, where plain gmtime would share one buffer between the worker
// threads. The text is 20 characters plus the terminator, well within the 32.
std::string isoNow() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Content keeps media as "/media/..." paths; clients get addresses that reach this server.
void rewriteMedia(Json& value, const std::string& base) {
    // Only a string that begins with /media/ changes, so running this again over an already
    // rewritten value does nothing. Object keys are left alone, since the loop visits only the
    // values.
    if (value.is_string()) {
        // This reference points into value itself. That works because base + text builds a
        // complete new string before the assignment replaces the old one.
        const auto& text = value.get_ref<const std::string&>();
        if (text.starts_with("/media/"))
            value = base + text;
    } else if (value.is_structured()) {
        for (auto& element : value)
            rewriteMedia(element, base);
    }
}

bool isWildcardHost(const std::string& host) {
    return host.empty() || host == "0.0.0.0" || host == "::";
}

std::string hostForUrl(const std::string& host) {
    // A colon in the host means an IPv6 address, which needs brackets in a URL to keep its colons
    // apart from the one before the port: ::1 becomes [::1].
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// An absent member and an explicit null both give nullopt; only a value of another type is
// refused.
std::optional<std::string> optionalTextMember(const Json& object, const std::string& key,
                                              const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw badRequest(where + ": \"" + key + "\" must be a string or null, not " + jsonTypeName(*found));
    return found->get<std::string>();
}

// Keeps an unanswered field in the JSON as null instead of dropping its key.
Json optionalJson(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// At most nine digits, so the largest value, 999999999, fits an int and std::stoi cannot throw on
// accepted text. Leading zeros are refused, so "7" is an id but "07" is not, and one assessment
// cannot be named by two different keys in the same body.
bool isDecimalId(const std::string& text) {
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos &&
           (text == "0" || text.front() != '0');
}

// One answer text checked against what the assessment offers. Video sliders answer the
// whole second the user scrubbed to; every other kind answers one of its own values.
void checkAnswer(const Json& assessment, const std::string& answer, const std::string& where) {
    if (assessment["assessment_type"] == "Video-Slider") {
        // Six digits allow up to 999999 seconds. The number is not compared with the length of the
        // video.
        if (answer.empty() || answer.size() > 6 ||
            answer.find_first_not_of("0123456789") != std::string::npos)
            throw badRequest(where + ": a video slider answers whole seconds, not \"" + answer + "\"");
        return;
    }
    // The comparison is of exact text: an offered "1" does not accept "1.0" or " 1".
    for (const auto& offered : assessment["available_assessment_values"]) {
        if (offered["value"] == answer)
            return;
    }
    throw badRequest(where + ": \"" + answer + "\" is not one of the assessment's values");
}

} // namespace

// The handlers registered with the server and the routes capture this object's address, so it must
// stay where it was created; SandboxServer keeps it behind a unique_ptr.
struct SandboxServer::Impl {
    // Declared before server because members are initialized in this order and makeServer reads
    // the options from here, after the constructor's parameter has been moved away.
    SandboxOptions options;
    Content content;
    UserState users;
    RequestLog log;
    std::unique_ptr<httplib::Server> server;
    // Filled in the constructor and only read afterwards, which is why worker threads go through
    // it without a lock.
    std::vector<Route> routes;
    std::thread thread;
    // The port really bound, which differs from options.port when that is 0. It stays 0 until
    // bind() succeeds.
    int port = 0;
    // Atomic because two worker threads may build workouts at once and must not get the same id.
    // The first workout is 5001.
    std::atomic<int> nextWorkoutId{5001};
    std::mutex silenceMutex;
    std::condition_variable silenceEnds;
    // Guarded by silenceMutex. It never returns to false, so a silent fault that begins after
    // stop() ends at once.
    bool stopping = false;

    Impl(SandboxOptions sandboxOptions, Content sandboxContent)
        : options(std::move(sandboxOptions))
        , content(std::move(sandboxContent))
        , server(makeServer(options)) {
        addRoutes();
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            handle(request, response);
        };
        // The library matches the pattern ".*" for each method, leaving the choice of route to
        // handle. It also sends HEAD requests to the Get handler, so the code below has to allow
        // for HEAD.
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Patch(".*", handler);
        server->Delete(".*", handler);
        server->Options(".*", handler);
        // 1 << 20 is 1048576 bytes, or 1 MiB. The library refuses a larger body itself, so such a
        // request does not reach handle or the log.
        server->set_payload_max_length(1 << 20);
        // Address reuse only: the library's default also shares the port, which would let a
        // forgotten sandbox on the same port quietly answer half of the requests.
        server->set_socket_options([](auto socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // Short, so stopping does not wait long on connections a client keeps open.
        server->set_keep_alive_timeout(2);
        // The library writes an answer's header and body apart. With Nagle's algorithm the
        // body then waits for the client to acknowledge the header, which on a connection
        // kept alive it delays by up to 40 ms: a service's answers come late by that much,
        // at random, where any production server answers at once.
        server->set_tcp_nodelay(true);
    }

    // The certificate path alone decides between http and https. A certificate or key that cannot
    // be used does not show here but in bind(), through is_valid().
    static std::unique_ptr<httplib::Server> makeServer(const SandboxOptions& options) {
        if (options.tlsCertificate.empty())
            return std::make_unique<httplib::Server>();
        return std::make_unique<httplib::SSLServer>(options.tlsCertificate.c_str(), options.tlsKey.c_str());
    }

    // Tests the same option as makeServer, so written addresses match the kind of server that is
    // running. Change the two together.
    std::string scheme() const { return options.tlsCertificate.empty() ? "http://" : "https://"; }

    // Picks the base by priority: the configured public address, then for a wildcard host the name
    // the client used, then the configured host. The request is null when baseUrl() asks, and a
    // wildcard host then falls back to the loopback address. The bound port is used, not
    // options.port, so without a public address the result is right only after bind().
    std::string baseFor(const httplib::Request* request) const {
        if (!options.publicUrl.empty())
            return options.publicUrl;
        if (isWildcardHost(options.host)) {
            // A wildcard is no address a client can use; the one it used reaches us.
            if (request && request->has_header("Host"))
                return scheme() + request->get_header_value("Host");
            return scheme() + "127.0.0.1:" + std::to_string(port);
        }
        return scheme() + hostForUrl(options.host) + ":" + std::to_string(port);
    }

    // The header must match exactly, including the case of "Apikey" and the single space. The
    // words returned here go into the request log, and serveApi compares against them, so changing
    // one means changing both.
    std::string authState(const httplib::Request& request) const {
        if (!request.has_header("Authorization"))
            return "missing";
        return request.get_header_value("Authorization") == "Apikey " + options.apiKey ? "valid" : "wrong";
    }

    // Ignores the method, so that a request with the wrong method still gets its error in the
    // style of that path. Media and unknown paths fall back to the resource style.
    Style styleFor(const std::string& path) const {
        for (const auto& route : routes) {
            if (std::regex_match(path, route.pattern))
                return route.style;
        }
        return Style::resource;
    }

    static void answer(httplib::Response& response, int status, const Json& body) {
        response.status = status;
        response.set_content(dumpJson(body), "application/json; charset=utf-8");
    }

    static void answerError(httplib::Response& response, Style style, int status,
                            const std::string& message) {
        if (style == Style::envelope)
            answer(response, status,
                   Json{{"success", false}, {"result", nullptr}, {"error_message", message}});
        else
            answer(response, status, Json{{"error", message}});
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        // Control requests leave before recording, delay and faults, so a test can read the log
        // without adding to it and is not hit by the failures it set up.
        if (request.path.starts_with("/_sandbox/")) {
            handleControl(request, response);
            return;
        }
        RecordedRequest record;
        record.method = request.method;
        record.path = request.path;
        record.target = request.target;
        // The query is cut from the raw target: in "/a?b=1" the mark is at 2 and "b=1" is parsed.
        // Without a question mark the record's query stays empty.
        if (const auto mark = request.target.find('?'); mark != std::string::npos)
            record.query = parseQuery(std::string_view(request.target).substr(mark + 1));
        // The library puts these four connection details among the headers itself; skipping them
        // keeps the record to what the client sent.
        for (const auto& [name, value] : request.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                name != "LOCAL_PORT")
                record.headers.emplace_back(name, value);
        }
        record.body = request.body;
        record.auth = authState(request);

        // The wait comes before the fault lookup, so injected failures and media files are delayed
        // as well. It occupies a worker thread for its whole length.
        if (options.latency.count() > 0)
            std::this_thread::sleep_for(options.latency);
        // Worked out before the try block because both catch branches need it to shape their
        // error.
        const Style style = styleFor(request.path);
        try {
            // Faults are looked up before the key is checked, so they also strike requests that
            // would have been refused with 401.
            if (const FaultRule* fault = findFault(options.faults, request.method, request.path)) {
                // Thrown rather than written directly, so the catch below gives the injected error
                // the same shape as a real one on this path.
                if (fault->kind == FaultRule::Kind::status)
                    throw HttpError(fault->status, "injected failure");
                inject(fault->kind, response);
            } else if (request.path.starts_with("/media/"))
                serveMedia(request, response);
            else
                serveApi(request, response, style, record);
        } catch (const HttpError& error) {
            answerError(response, style, error.status, error.what());
        } catch (const std::exception& error) {
            // Catches whatever a handler did not turn into an HttpError, such as a JSON type
            // error, so that the client still gets an answer and the request is still logged.
            answerError(response, style, 500, std::string("internal error: ") + error.what());
        }
        // Media answers leave the status to the server library, which picks it by range.
        record.status = response.status > 0 ? response.status : (request.ranges.empty() ? 200 : 206);
        // The library sends the answer after this handler returns, so a client that has received
        // an answer will find its request in the log. A request held by a silent fault is added
        // only when the hold ends.
        log.add(std::move(record));
    }

    // The faults that are not an error answer: what a broken network or a proxy in between
    // makes of an answer.
    void inject(FaultRule::Kind kind, httplib::Response& response) {
        // The broken answers claim success, so a client has to notice the damage in the content
        // itself. The silent case replaces this status once its wait is over.
        response.status = 200;
        switch (kind) {
        case FaultRule::Kind::malformed:
            response.set_content(R"({"success": true, "result": [{"id": 1, "name": )",
                                 "application/json; charset=utf-8");
            break;
        case FaultRule::Kind::wrongContentType:
            response.set_content("<!DOCTYPE html><html><head><title>Sign in</title></head>"
                                 "<body><p>Sign in to this network to continue.</p></body></html>",
                                 "text/html; charset=utf-8");
            break;
        case FaultRule::Kind::cutShort: {
            // Static because the library calls the provider after inject has returned, when a
            // local string would be gone. This is also why the lambda can use it without capturing
            // it.
            static const std::string start = R"({"success": true, "result": [{"id": 1, "name": "Ne)";
            // Announces twice what it sends; the false return closes the connection.
            response.set_content_provider(start.size() * 2, "application/json; charset=utf-8",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The text goes out only on the call for offset 0.
                                              if (offset == 0)
                                                  sink.write(start.data(), start.size());
                                              return false;
                                          });
            break;
        }
        case FaultRule::Kind::silent: {
            // Held until the sandbox stops (or ten minutes pass), so the client's own
            // timeout is what ends the wait.
            std::unique_lock lock(silenceMutex);
            // The predicate covers a stop() that came before the wait began as well as wakeups
            // without a cause. The wait gives up the mutex, so several requests can be held at
            // once, each occupying a worker thread.
            silenceEnds.wait_for(lock, std::chrono::minutes(10), [this] { return stopping; });
            response.status = 503;
            break;
        }
        // Listed only to complete the switch; handle throws for this kind before it gets here.
        case FaultRule::Kind::status:
            break;
        }
    }

    void serveMedia(const httplib::Request& request, httplib::Response& response) const {
        if (request.method != "GET" && request.method != "HEAD")
            throw HttpError(405, "media files are only read");
        // The 7 is the length of "/media/", so "/media/a/b.mp4" looks up "a/b.mp4". The caller has
        // already checked the prefix, so substr cannot go out of range.
        const auto file = resolveMediaFile(options.mediaDir, std::string_view(request.path).substr(7));
        // A file of a type the sandbox does not recognize as media gets the same answer as a
        // missing one.
        if (!file || mediaContentType(*file) == "application/octet-stream")
            throw notFound("no such media file");
        // The whole file is read into memory for each request, even when the client asks only for
        // a range of it.
        std::ifstream in(*file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        response.set_header("Cache-Control", "max-age=3600");
        // The status stays unset: the server library then cuts the ranges video players
        // ask for and answers 206 with them, or 200 for the whole file.
        response.set_content(bytes.str(), mediaContentType(*file).c_str());
    }

    // The checks run in a fixed order: path prefix, key, route, method. A request without a valid
    // key therefore gets 401 even for an endpoint that does not exist.
    void serveApi(const httplib::Request& request, httplib::Response& response, Style style,
                  const RecordedRequest& record) {
        if (!request.path.starts_with("/api/"))
            throw notFound("no such path");
        if (record.auth != "valid")
            throw HttpError(401, record.auth == "missing"
                                     ? "an Authorization header \"Apikey <key>\" is required"
                                     : "the API key is not valid");
        // Separates 405 from 404: DELETE on /api/v1/events fits the pattern of the POST route but
        // not its method, so the loop ends with this set.
        bool pathKnown = false;
        for (const auto& route : routes) {
            std::smatch match;
            if (!std::regex_match(request.path, match, route.pattern))
                continue;
            pathKnown = true;
            // HEAD is served by the GET route.
            if (route.method != request.method && !(request.method == "HEAD" && route.method == "GET"))
                continue;
            Call call{.request = request, .captures = {}, .query = record.query};
            // Group 0 is the whole path, so it is skipped: for /api/v1/assessments/12 the captures
            // hold just "12", at index 0.
            for (std::size_t i = 1; i < match.size(); ++i)
                call.captures.push_back(match[i].str());
            Json result = route.handler(call);
            // Uses the style handed down by handle, not the one of this route, so success and
            // error answers on a path agree.
            Json body = style == Style::envelope ? Json{{"success", true}, {"result", std::move(result)}}
                                                 : Json{{"result", std::move(result)}};
            // The body is a copy, so the stored content keeps its plain /media/ paths. The base is
            // worked out per request because it can depend on the Host header.
            rewriteMedia(body, baseFor(&request));
            answer(response, 200, body);
            return;
        }
        if (pathKnown)
            throw HttpError(405, request.method + " is not allowed here");
        throw notFound("no such endpoint");
    }

    // No key is needed here. DELETE clears first and then answers with what is left, and any
    // method other than GET or DELETE gets 404, not 405.
    void handleControl(const httplib::Request& request, httplib::Response& response) {
        const bool get = request.method == "GET";
        const bool remove = request.method == "DELETE";
        if (request.path == "/_sandbox/requests" && (get || remove)) {
            if (remove)
                log.clear();
            answer(response, 200, Json{{"result", log.toJson()}});
        } else if (request.path == "/_sandbox/state" && (get || remove)) {
            if (remove)
                users.clear();
            answer(response, 200, Json{{"result", users.dump()}});
        } else {
            answerError(response, Style::resource, 404, "no such control endpoint");
        }
    }

    void add(std::string method, const std::string& pattern, Style style, Handler handler) {
        routes.push_back({std::move(method), std::regex(pattern), style, std::move(handler)});
    }

    void addRoutes();

    // Assessment values.
    Json userValuesJson(const std::string& userId) const;
    Json submitValues(const Call& call);

    // Relief and events.
    Json nextPage(const Call& call) const;
    Json submitEvent(const Call& call);

    // Workouts.
    Json templates(const Call& call) const;
    Json workoutFromAttributes(const Call& call);
};

Json SandboxServer::Impl::userValuesJson(const std::string& userId) const {
    // One snapshot supplies both the user's id and the values, so the rows of an answer agree with
    // each other even if another request stores values meanwhile.
    const UserSnapshot snapshot = users.snapshot(userId);
    Json list = Json::array();
    for (const auto& value : snapshot.values) {
        list.push_back(Json{{"id", value.id},
                            {"user_id", userId},
                            {"kelo_user_id", snapshot.keloUserId},
                            {"partner_id", content.partnerId},
                            {"assessment_id", value.assessmentId},
                            {"value", optionalJson(value.value)},
                            {"left_value", optionalJson(value.leftValue)},
                            {"right_value", optionalJson(value.rightValue)}});
    }
    return list;
}

Json SandboxServer::Impl::submitValues(const Call& call) {
    const Json body = call.jsonBody();
    // The list must hold exactly one object; an empty list and a second entry are both refused.
    if (!body.is_array() || body.size() != 1)
        throw badRequest("the body must be a JSON array holding one object");
    const Json& entry = body[0];
    const std::string where = "assessment values";
    const std::string userId = requireString(entry, "user_id", where);
    if (userId.empty())
        throw badRequest(where + ": \"user_id\" must not be empty");
    const Json& values = requireMember(entry, "assessment_values", where);
    if (!values.is_object() || values.empty())
        throw badRequest(where + ": \"assessment_values\" must be an object with at least one answer");

    // Answers are collected here and stored only after the loop, so one bad answer refuses the
    // whole request and leaves the user's values unchanged.
    std::vector<StoredValue> stored;
    for (const auto& [key, answer] : values.items()) {
        const std::string at = where + " of assessment " + key;
        // isDecimalId has to come first: it keeps std::stoi here and below from throwing on text
        // such as "abc" or a number too large.
        const Json* assessment = isDecimalId(key) ? content.findAssessment(std::stoi(key)) : nullptr;
        if (!assessment)
            throw badRequest(where + ": \"" + key + "\" names no assessment");
        // The id is only a placeholder; the ids the client sees are read back from the snapshot.
        StoredValue value{
            .id = 0, .assessmentId = std::stoi(key), .value = {}, .leftValue = {}, .rightValue = {}};
        // Inside a series every test is answered once, two-sided ones too.
        const bool inSeries =
            assessment->contains("assessment_series_id") && !(*assessment)["assessment_series_id"].is_null();
        // Outside a series a two-sided test must answer with an object. Inside one it may answer
        // with a single text, which takes the else branch, or with a left and right pair. Anything
        // else, such as a number, fails the object check below.
        if ((*assessment)["is_bilateral"].get<bool>() && !(inSeries && answer.is_string())) {
            // Two members in total, with both names required below, leaves no room for an extra or
            // misspelled key.
            if (!answer.is_object() || answer.size() != 2)
                throw badRequest(at +
                                 ": a two-sided test answers {\"left_value\": ..., \"right_value\": ...}");
            value.leftValue = requireString(answer, "left_value", at);
            value.rightValue = requireString(answer, "right_value", at);
            checkAnswer(*assessment, *value.leftValue, at);
            checkAnswer(*assessment, *value.rightValue, at);
        } else {
            if (!answer.is_string())
                throw badRequest(at + ": a one-sided test answers one value text, not " +
                                 jsonTypeName(answer));
            value.value = answer.get<std::string>();
            checkAnswer(*assessment, *value.value, at);
        }
        stored.push_back(std::move(value));
    }
    users.storeValues(userId, stored);
    // Answers with all the user's values as they now stand, not just the ones sent.
    return userValuesJson(userId);
}

// Keeps nothing between calls: the client sends its current node and its answers with each
// request, and the next page follows from those and the content.
Json SandboxServer::Impl::nextPage(const Call& call) const {
    // Looked up before the body is read, so an unknown relief gets its 404 even when the body is
    // broken.
    const auto relief = content.reliefs.find(call.idCapture());
    if (relief == content.reliefs.end())
        throw notFound("no relief " + call.captures.at(0));
    const Json body = call.jsonBody();
    const std::string where = "next page request";
    const long long currentNode = requireInteger(body, "current_node", where);
    const Json& values = requireMember(body, "assessment_values", where);
    if (!values.is_object())
        throw badRequest(where + ": \"assessment_values\" must be an object, not " + jsonTypeName(values));
    std::map<std::string, std::string> answers;
    for (const auto& [key, value] : values.items()) {
        if (!value.is_string())
            throw badRequest(where + ": the answer to \"" + key + "\" must be a string, not " +
                             jsonTypeName(value));
        answers[key] = value.get<std::string>();
    }
    return nextReliefPage(relief->second, currentNode, answers);
}

Json SandboxServer::Impl::submitEvent(const Call& call) {
    Json event = call.jsonBody();
    const std::string where = "event";
    const std::string userId = requireString(event, "user_id", where);
    const std::string name = requireString(event, "name", where);
    if (userId.empty() || name.empty())
        throw badRequest(where + ": \"user_id\" and \"name\" must not be empty");
    // The result is dropped on purpose; the call is there to refuse a value that is neither a
    // string nor null.
    optionalTextMember(event, "ref_type", where);
    optionalTextMember(event, "ref_id", where);
    if (const auto properties = event.find("properties");
        properties != event.end() && !properties->is_null() && !properties->is_object())
        throw badRequest(where + ": \"properties\" must be an object or null");
    // userId is a copy of its own, so moving the event away here does not disturb it.
    return Json{{"id", users.storeEvent(userId, std::move(event))}};
}

Json SandboxServer::Impl::templates(const Call& call) const {
    call.userId();
    // Left empty, this means no filter. That is the case without a tags parameter and also for
    // "tags=" or "tags=,", because empty pieces are skipped.
    std::set<std::string> wanted;
    if (const auto tags = call.param("tags")) {
        std::stringstream list(*tags);
        for (std::string tag; std::getline(list, tag, ',');) {
            if (!tag.empty())
                wanted.insert(tag);
        }
    }
    Json list = Json::array();
    for (const auto& plan : content.templates) {
        const auto& tags = plan.listing["tags"];
        // One shared tag is enough: "a,b" lists templates tagged a, b or both. A tag that no
        // template has gives an empty list, not an error.
        const bool matches = wanted.empty() || std::any_of(tags.begin(), tags.end(), [&](const Json& tag) {
                                 return wanted.contains(tag.get<std::string>());
                             });
        if (matches)
            list.push_back(plan.listing);
    }
    return list;
}

Json SandboxServer::Impl::workoutFromAttributes(const Call& call) {
    call.userId();
    const Json& attributes = content.templateAttributes;
    // JSON equality respects types: the text "30" does not equal the number 30. That is why the
    // duration is parsed to an int before it is looked up, while areas and modalities are compared
    // as text.
    const auto offered = [](const Json& list, const Json& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // At most nine digits, so the std::stoi below cannot overflow.
    static const std::regex equipmentKey(R"(available_equipment\[(\d{1,9})\])");
    BuilderChoices choices;
    // Walks the whole query instead of asking for known names, so that unknown ones are noticed.
    // For a repeated duration, area or modality the last one counts, while equipment entries add
    // up.
    for (const auto& [key, value] : call.query) {
        std::smatch match;
        if (key == "user_id") {
            continue;
        } else if (key == "duration") {
            int minutes = 0;
            const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), minutes);
            // The end check refuses trailing text: "30x" parses as 30 but stops before the x.
            if (problem != std::errc() || end != value.data() + value.size() ||
                !offered(attributes["Duration"], minutes))
                throw badRequest("duration \"" + value + "\" is not one of the offered lengths");
            choices.duration = minutes;
        } else if (key == "area_of_body") {
            if (!offered(attributes["Area_of_body"], value))
                throw badRequest("area_of_body \"" + value + "\" is not one of the offered areas");
            choices.areaOfBody = value;
        } else if (key == "modality") {
            if (!offered(attributes["Modality"], value))
                throw badRequest("modality \"" + value + "\" is not one of the offered focuses");
            choices.modality = value;
        } else if (std::regex_match(key, match, equipmentKey)) {
            const int id = std::stoi(match[1].str());
            // The value must repeat the digits in the brackets as text: available_equipment[12]=12
            // passes, while available_equipment[12]=1 and available_equipment[012]=12 do not.
            if (content.equipmentLabel(id).empty() || value != match[1].str())
                throw badRequest(key + "=" + value + " names no known equipment");
            choices.equipment.push_back(id);
        } else {
            // A misspelled parameter is reported instead of silently giving a workout that ignores
            // it.
            throw badRequest("unknown query parameter " + key);
        }
    }
    // The id is taken only after all the parameters have passed, so a refused request does not use
    // one up.
    return workoutFromChoices(content, choices, nextWorkoutId++, isoNow());
}

// Handlers return their JSON by value, so changes made to an answer do not reach the content.
// Where patterns overlap, the order here decides which route is tried first.
void SandboxServer::Impl::addRoutes() {
    constexpr auto resource = Style::resource;
    constexpr auto envelope = Style::envelope;

    add("GET", "/api/v1/assessments", resource, [this](const Call&) { return content.assessments; });
    add("GET", R"(/api/v1/assessments/(\d+))", resource, [this](const Call& call) {
        const Json* assessment = content.findAssessment(call.idCapture());
        if (!assessment)
            throw notFound("no assessment " + call.captures.at(0));
        return *assessment;
    });
    add("GET", "/api/v1/assessments_dimensions", resource,
        [this](const Call&) { return content.dimensions; });
    add("GET", "/api/v1/assessment_values", resource,
        [this](const Call& call) { return userValuesJson(call.userId()); });
    add("POST", "/api/v1/assessment_values", resource,
        [this](const Call& call) { return submitValues(call); });
    add("GET", R"(/api/v1/partner_exercises/(\d+))", resource, [this](const Call& call) {
        const Exercise* exercise = content.findExercise(call.idCapture());
        if (!exercise)
            throw notFound("no exercise " + call.captures.at(0));
        return prescribedExerciseJson(*exercise);
    });
    add("GET", "/api/v1/body_segments/body_segment_exercises", resource, [this](const Call& call) {
        const std::string userId = call.userId();
        const auto exclude = call.param("exclude_all_equipment");
        if (exclude && *exclude != "true" && *exclude != "false")
            throw badRequest("exclude_all_equipment is \"true\" or \"false\"");
        // A missing parameter compares unequal to "true", so leaving it out is the same as sending
        // "false".
        return bodySegmentExercisesJson(content, users.snapshot(userId).values, exclude == "true");
    });
    add("GET", R"(/api/v1/info_pages/(\d+))", resource, [this](const Call& call) {
        const auto page = content.infoPages.find(call.idCapture());
        if (page == content.infoPages.end())
            throw notFound("no info page " + call.captures.at(0));
        return page->second;
    });
    add("POST", R"(/api/v1/relief/(\d+)/next_page)", resource,
        [this](const Call& call) { return nextPage(call); });
    add("POST", "/api/v1/events", resource, [this](const Call& call) { return submitEvent(call); });
    add("GET", "/api/v1/sdk_configuration", resource, [this](const Call&) { return content.configuration; });

    add("GET", "/api/v1/movement_health/score", envelope, [this](const Call& call) {
        const auto score = movementHealthScore(content, users.snapshot(call.userId()).values);
        // No answers yet: the score is left out rather than reported as 0.
        return score ? Json{{"movement_health_score", *score}} : Json::object();
    });
    add("GET", "/api/v1/body_segments/user_body_flags", envelope, [this](const Call& call) {
        return userBodyFlagsJson(content, users.snapshot(call.userId()).values);
    });
    add("GET", "/api/v1/exercises/equipment", envelope, [this](const Call&) { return content.equipment; });
    add("GET", "/api/v1/workout_templates/attributes", envelope,
        [this](const Call&) { return content.templateAttributes; });
    add("GET", "/api/v1/workout_templates/generate_workout_from_attributes", envelope,
        [this](const Call& call) { return workoutFromAttributes(call); });
    add("GET", "/api/v1/workout_templates/list", envelope,
        [this](const Call& call) { return templates(call); });
    add("GET", R"(/api/v1/workout_templates/(\d+)/generate_workout)", envelope, [this](const Call& call) {
        const WorkoutTemplatePlan* plan = content.findTemplate(call.idCapture());
        if (!plan)
            throw notFound("no workout template " + call.captures.at(0));
        // Checked after the template lookup, so an unknown template gives 404 even without a user,
        // but before an id is taken for the workout.
        call.userId();
        return workoutFromTemplate(content, *plan, nextWorkoutId++, isoNow());
    });
}

SandboxServer::SandboxServer(SandboxOptions options, Content content)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(content))) {}

// A std::thread destroyed while still joinable ends the program, so the thread must be joined
// here. Only the thread made by start() is covered; a caller that runs serve() itself must see it
// return before destroying the object.
SandboxServer::~SandboxServer() {
    stop();
}

bool SandboxServer::bind(std::string* error) {
    const auto& options = impl_->options;
    if (!impl_->server->is_valid()) {
        if (error)
            *error = "cannot use the certificate " + options.tlsCertificate.string() + " with the key " +
                     options.tlsKey.string();
        return false;
    }
    // Brings the library's two ways of binding to one result: the bound port, or a value below 1
    // on failure. With port 0 it is the system's choice, otherwise the configured port or -1.
    const int port = options.port == 0
                         ? impl_->server->bind_to_any_port(options.host)
                         : (impl_->server->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        if (error)
            *error = "cannot bind " + options.host + ":" + std::to_string(options.port);
        return false;
    }
    // Set before serving begins, because request handlers read it when they write media addresses.
    impl_->port = port;
    return true;
}

// Blocks the calling thread until the server is stopped.
void SandboxServer::serve() {
    impl_->server->listen_after_bind();
}

bool SandboxServer::start(std::string* error) {
    if (!bind(error))
        return false;
    impl_->thread = std::thread([this] { serve(); });
    // A stop() before the accept loop runs would be lost and the join would hang.
    while (!impl_->server->is_running())
        std::this_thread::yield();
    return true;
}

void SandboxServer::stop() {
    {
        // Setting the flag under the mutex keeps it from slipping in between a waiting request's
        // check of the flag and its sleep, where the notification would be missed.
        const std::lock_guard lock(impl_->silenceMutex);
        impl_->stopping = true;
    }
    // Wakes the held requests before the join below. The serving thread ends only when its workers
    // have finished, so a silent fault could otherwise delay stopping by up to ten minutes.
    impl_->silenceEnds.notify_all();
    impl_->server->stop();
    // There is nothing to join if start() was not used or an earlier stop() already did it, and a
    // thread cannot join itself.
    if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id())
        impl_->thread.join();
}

int SandboxServer::port() const {
    return impl_->port;
}

std::string SandboxServer::baseUrl() const {
    return impl_->baseFor(nullptr);
}

} // namespace kelo::sandbox
