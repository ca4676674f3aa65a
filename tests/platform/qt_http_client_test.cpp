/*
 * Exercises the Qt HTTP client against real loopback servers, comparing what it was given with
 * what arrived and what came back. The main fixture serves on its own thread and logs requests
 * under a mutex, while send() blocks the test until the answer is there. Separate tests cover
 * peers that refuse, stay silent or present an unknown certificate. Shutdown has an order: a
 * handler still waiting at the gate must be released before the server thread can be joined.
 */
#include "platform/qt/qt_http_client.h"
#include "platform/url.h"
#include "support/run_task.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Pair;

// An own copy of a request, so the test thread can examine it after the server's handler has
// returned and its request object is gone.
struct ReceivedRequest {
    std::string method;
    std::string target; // raw request target, as it came off the wire
    std::string path;
    std::multimap<std::string, std::string> params; // decoded by the server
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Compares case exactly, so "content-type" does not match "Content-Type"; this is how a test
    // sees whether the client kept the caller's spelling.
    bool hasHeaderSpelled(const std::string& name) const {
        for (const auto& header : headers) {
            if (header.first == name) {
                return true;
            }
        }
        return false;
    }
};

// A real HTTP server on a loopback port, answering on its own thread:
//   /status/<n>  answers status n with body "body of <n>"
//   /bytes       answers bytes that are not UTF-8
//   /cookie      sets a cookie
//   /slow        answers only once the test opens the gate
//   anything else answers 200 "ok"
class QtHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One request per connection: otherwise stop() waits out the keep-alive of idle
        // connections Qt still holds.
        server.set_keep_alive_max_count(1);
        // Recording comes before answering, so a request is already in the log when its response
        // reaches the test, and received() can be read straight after send().
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            answer(request, response);
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
        server.Put(".*", handler);
        server.Delete(".*", handler);
        server.Patch(".*", handler);
        // The system picks a free port, so test runs side by side do not collide; a failed bind
        // gives a negative number, which the assertion catches.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop has started would be lost and join() would hang.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }

    void TearDown() override {
        // A handler still waiting in /slow would keep the server thread from finishing, so the
        // gate opens first even when the test failed before opening it.
        openGate();
        server.stop();
        serverThread.join();
    }

    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port) + target;
    }

    // Returns a copy made under the lock, so the caller can walk it while the server thread goes
    // on appending.
    std::vector<ReceivedRequest> received() {
        const std::lock_guard lock(mutex);
        return log;
    }

    void openGate() {
        {
            const std::lock_guard lock(mutex);
            // The gate never closes again within a test: a /slow request that arrives after this
            // point passes without waiting, so no wake-up can be missed.
            gateOpen = true;
        }
        gateChanged.notify_all();
    }

    HttpResponse send(HttpRequest request) { return runTask(client->send(std::move(request))); }

    // Held by pointer so that a test can drop the client while a request is still under way.
    std::shared_ptr<QtHttpClient> client = std::make_shared<QtHttpClient>();

private:
    void record(const httplib::Request& request) {
        ReceivedRequest copy{request.method, request.target, request.path, {}, {}, request.body};
        copy.params.insert(request.params.begin(), request.params.end());
        // The server's own header map ignores case when comparing names; a plain list of pairs
        // keeps each name as it was sent.
        copy.headers.assign(request.headers.begin(), request.headers.end());
        const std::lock_guard lock(mutex);
        log.push_back(std::move(copy));
    }

    void answer(const httplib::Request& request, httplib::Response& response) {
        const std::string statusPrefix = "/status/";
        // rfind() from position 0 matches only at the start of the path. For "/status/404" the
        // rest is "404", which becomes both the status and the end of the body; it must be a
        // number, or stoi() throws.
        if (request.path.rfind(statusPrefix, 0) == 0) {
            const std::string code = request.path.substr(statusPrefix.size());
            response.status = std::stoi(code);
            response.set_content("body of " + code, "application/json; charset=utf-8");
        } else if (request.path == "/bytes") {
            // The explicit length of 11 keeps the NUL in third place from cutting the body down to
            // two bytes.
            response.set_content(std::string("\xff\xfe\x00\x80 caf\xe9\r\n", 11),
                                 "text/plain; charset=iso-8859-1");
        } else if (request.path == "/cookie") {
            response.set_header("Set-Cookie", "session=abc; Path=/");
            response.set_content("ok", "text/plain");
        } else if (request.path == "/slow") {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, which record() and openGate() need; the predicate covers
            // a gate that is already open as well as spurious wake-ups.
            gateChanged.wait(lock, [this] { return gateOpen; });
            response.set_content("late", "text/plain");
        } else {
            response.set_content("ok", "text/plain");
        }
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable gateChanged;
    bool gateOpen = false;
    std::vector<ReceivedRequest> log;
};

TEST_F(QtHttpClientTest, QueryArrivesExactlyAsEncoded) {
    // The values hold a multi-byte letter, a space, "&", "+" and brackets, so a second round of
    // escaping or unescaping on the way would change the raw target compared below.
    const std::string query = encodeQuery({{"user_id", "Jöhn & Co+1"}, {"available_equipment[3]", "a b"}});
    const std::string target = "/api/v1/workout_templates/list?" + query;

    send({"GET", url(target), {}, {}});

    const auto requests = received();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].target, target);
    EXPECT_THAT(requests[0].params, Contains(Pair("user_id", "Jöhn & Co+1")));
    EXPECT_THAT(requests[0].params, Contains(Pair("available_equipment[3]", "a b")));
    EXPECT_EQ(requests[0].params.size(), 2U);
}

TEST_F(QtHttpClientTest, MethodHeadersAndBodyArriveAsGiven) {
    struct Case {
        std::string method;
        HttpHeaders headers;
        std::string body;
    };
    // Bodies with a NUL, invalid UTF-8 and a multi-byte character must not be re-encoded.
    const std::string jsonBody = "{\"name\":\"Jöhn\",\"note\":\"\\u0000\"}";
    // Ten bytes: a NUL, 0xff, seven of JSON and 0xc3. Without the length the string would end at
    // the leading NUL and be empty.
    const std::string binaryBody("\x00\xff{\"k\":1}\xc3", 10);
    const std::vector<Case> cases = {
        {"POST", {{"Authorization", "Apikey k-123"}, {"content-type", "application/json"}}, jsonBody},
        {"POST",
         {{"authorization", "Apikey k-123"}, {"Content-Type", "application/octet-stream"}},
         binaryBody},
        {"GET", {{"authorization", "Apikey k-123"}}, ""},
        {"PUT", {{"X-Trace", "1"}, {"content-type", "text/plain"}}, "put body"},
        {"DELETE", {{"X-Trace", "2"}}, ""},
        {"PATCH", {{"content-type", "text/plain"}}, "patch body"},
    };
    for (const auto& c : cases) {
        // Reads the first header for the trace, so each case needs at least one.
        SCOPED_TRACE(c.method + " " + c.headers.front().first);
        // The log grows across the cases. Expecting exactly one more entry also catches a request
        // that was sent twice.
        const std::size_t before = received().size();

        const HttpResponse response = send({c.method, url("/api/v1/echo"), c.headers, c.body});

        EXPECT_EQ(response.status, 200);
        const auto requests = received();
        ASSERT_EQ(requests.size(), before + 1);
        const ReceivedRequest& arrived = requests.back();
        EXPECT_EQ(arrived.method, c.method);
        EXPECT_EQ(arrived.body, c.body);
        for (const auto& [name, value] : c.headers) {
            // Two separate checks: the name arrived spelled as given, and the value arrived
            // unchanged under that name in whatever case.
            EXPECT_TRUE(arrived.hasHeaderSpelled(name)) << name << " lost its spelling";
            EXPECT_THAT(arrived.headers, Contains(Pair(::testing::StrCaseEq(name), value)));
        }
    }
}

TEST_F(QtHttpClientTest, EveryStatusIsAnAnswerWithItsBodyAndHeaders) {
    // Error statuses stand beside successful ones because send() must return for 404 or 503 just
    // as for 200; a thrown error would fail the test.
    for (const int status : {200, 201, 400, 401, 404, 409, 500, 503}) {
        SCOPED_TRACE(status);
        const HttpResponse response = send({"GET", url("/status/" + std::to_string(status)), {}, {}});
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, "body of " + std::to_string(status));
        // Asks in capitals for a header the server sends as "Content-Type", so the lookup has to
        // ignore case.
        EXPECT_EQ(response.header("CONTENT-TYPE"), "application/json; charset=utf-8");
    }
}

TEST_F(QtHttpClientTest, BodyBytesComeBackUndecoded) {
    const HttpResponse response = send({"GET", url("/bytes"), {}, {}});

    // The declared charset must not lead to decoding: 0xe9 is one byte here and would become two
    // if the text were converted to UTF-8.
    EXPECT_EQ(response.body, std::string("\xff\xfe\x00\x80 caf\xe9\r\n", 11));
    EXPECT_EQ(response.header("content-type"), "text/plain; charset=iso-8859-1");
}

TEST_F(QtHttpClientTest, CookiesSetByTheServiceAreNotSentBack) {
    send({"GET", url("/cookie"), {}, {}});
    // Same client, same host, and a path that the cookie's "/" covers, so a client that stored
    // cookies would send it here.
    send({"GET", url("/next"), {}, {}});

    const auto requests = received();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_FALSE(requests[1].hasHeaderSpelled("Cookie"));
}

TEST_F(QtHttpClientTest, RequestStillCompletesWhenTheClientIsDroppedMidway) {
    auto pending = client->send({"GET", url("/slow"), {}, {}});
    // The gate is still shut, so the answer cannot have arrived before the fixture gives up its
    // client.
    client.reset();
    openGate();

    const HttpResponse response = runTask(std::move(pending));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "late");
}

TEST(QtHttpClientFailureTest, NoAnswerAtAllIsATransportError) {
    // A port that was just free: nothing listens there any more.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const std::string refused = "http://127.0.0.1:" + std::to_string(probe.serverPort()) + "/api/v1/x";
    probe.close();

    // Besides the refused port, the list has file: and data: addresses, which Qt's network classes
    // can open without any HTTP exchange, and strings that name no host. All must end in the same
    // error type.
    const std::vector<std::string> urls = {
        refused, "file:///etc/hosts", "data:text/plain,hello", "not a url", "/api/v1/relative",
    };
    QtHttpClient client;
    for (const auto& target : urls) {
        SCOPED_TRACE(target);
        EXPECT_THROW(runTask(client.send({"GET", target, {}, {}})), HttpTransportError);
    }
}

TEST(QtHttpClientFailureTest, AServiceThatAcceptsAndNeverAnswersTimesOut) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The sockets belong to the server object, which deletes them with itself; the list only
    // counts them.
    std::vector<QTcpSocket*> held; // accepted and left unanswered
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held.push_back(socket);
    });
    // A short limit keeps the test quick, and the same 200 has to show up in the error text below.
    QtHttpClient client(QtHttpClient::Options{.transferTimeout = std::chrono::milliseconds(200)});
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/api/v1/x";
    try {
        runTask(client.send({"GET", url, {}, {}}));
        FAIL() << "a silent service answered";
    } catch (const HttpTransportError& error) {
        EXPECT_THAT(error.what(), HasSubstr("no answer within 200 ms"));
    }
    // One accepted connection shows that the error came from waiting for an answer and not from a
    // refused connection.
    EXPECT_EQ(held.size(), 1u) << "the request reached the service";
}

// A self-signed certificate for 127.0.0.1, made by the openssl tool for this test alone.
class QtHttpClientTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so the server can load it unattended. The
        // subjectAltName entry carries the address the client connects to, which host verification
        // compares.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                  dir.filePath("key.pem"), "-out", certificate()});
        // Also false when the tool cannot be started at all, so a missing openssl ends the set-up
        // here.
        ASSERT_TRUE(openssl.waitForFinished(60'000)) << "openssl could not run";
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        server = std::make_unique<httplib::SSLServer>(certificate().toUtf8().constData(),
                                                      dir.filePath("key.pem").toUtf8().constData());
        // False when the certificate or the key could not be loaded.
        ASSERT_TRUE(server->is_valid());
        server->set_keep_alive_max_count(1);
        server->Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secret data", "text/plain");
        });
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::yield();
    }

    void TearDown() override {
        // A failed assertion in SetUp() still leads here, possibly with no server or no thread
        // yet, so each is checked before use.
        if (server && server->is_running())
            server->stop();
        if (serverThread.joinable())
            serverThread.join();
    }

    QString certificate() const { return dir.filePath("certificate.pem"); }

    QTemporaryDir dir;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread serverThread;
    int port = 0;
};

TEST_F(QtHttpClientTlsTest, APeerIsTrustedOnlyWhenItsCertificateVerifies) {
    const std::string trusted = certificate().toStdString();
    // Both rows meet the same server and certificate; only the authority file given to the client
    // differs, so it alone decides the outcome.
    const struct {
        const char* name;
        std::string caFile;
        bool answers;
    } cases[] = {
        {"self-signed, not trusted", "", false},
        {"its authority trusted", trusted, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new client for each row, so no connection or TLS session carries over from one to the
        // next.
        QtHttpClient client(QtHttpClient::Options{.extraCaCertificatesFile = row.caFile});
        const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/api/v1/x";
        if (row.answers) {
            const HttpResponse response = runTask(client.send({"GET", url, {}, {}}));
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(response.body, "secret data");
        } else {
            try {
                runTask(client.send({"GET", url, {}, {}}));
                ADD_FAILURE() << "an unverified peer answered";
            } catch (const HttpTransportError& error) {
                // The text ties the failure to the handshake, so an unreachable server would not
                // pass for a rejected certificate.
                EXPECT_THAT(error.what(), HasSubstr("SSL handshake failed"));
            }
        }
    }
}

TEST_F(QtHttpClientTlsTest, AnAuthorityFileWithoutACertificateIsRefusedAtOnce) {
    // The key file exists and is PEM but holds no certificate, while the other path does not
    // exist. Both must make the constructor throw, before any request is sent.
    const std::string key = dir.filePath("key.pem").toStdString();
    for (const std::string& file : {key, dir.filePath("missing.pem").toStdString()}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(QtHttpClient(QtHttpClient::Options{.extraCaCertificatesFile = file}), std::invalid_argument);
    }
}

} // namespace
} // namespace kelo::platform
