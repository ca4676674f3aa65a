// The floor of a tap: the smallest Qt Quick program that does a tap's visible work with
// the module's stack (a QML engine, the module's font, Qt's network access and the same
// JSON library), speaking the part of kelo_host's automation protocol that
// bench/taps.py uses (tap-text, wait-drawn, back, sleep, quit), so both are timed the
// same way. Its first page holds one text per tap; each pushes the page that tap opens
// in the module, with the same texts and pictures, fetched from the sandbox at --sandbox
// over loopback HTTP, sliding in as the module's pages do.
//
//     bench_floor_taps --sandbox URL --user ID [--offscreen] [--size WxH]
//
// The exercise page plays its clip through Qt Multimedia's own MediaPlayer into a
// VideoOutput, the floor of an exercise's cost (bench/exercise_cost.py).
#include "automation_protocol.h"
#include "line_io.h"
#include "platform/qt/qt_clock.h"
#include "scene_inspector.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QUrlQuery>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <nlohmann/json.hpp>

namespace {

QVariant toVariant(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        QVariantMap map;
        for (const auto& [key, item] : value.items())
            map.insert(QString::fromStdString(key), toVariant(item));
        return map;
    }
    case nlohmann::json::value_t::array: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(value.size()));
        for (const auto& item : value)
            list.append(toVariant(item));
        return list;
    }
    case nlohmann::json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return value.get<qint64>();
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    default:
        return {};
    }
}

// The service, as the pages ask it: the decoded "result" of an answer.
class Service : public QObject {
    Q_OBJECT
public:
    Service(QString baseUrl, QString user, QJSEngine& engine)
        : m_baseUrl(std::move(baseUrl))
        , m_user(std::move(user))
        , m_engine(engine) {}

    Q_INVOKABLE void get(const QString& path, QJSValue onResult) {
        QUrl url(m_baseUrl + path);
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("user_id"), m_user);
        url.setQuery(query);
        QNetworkReply* reply = m_network.get(request(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply, onResult]() mutable {
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            const auto answer = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
            if (answer.is_discarded() || !answer.contains("result"))
                return;
            onResult.call({m_engine.toScriptValue(toVariant(answer["result"]))});
        });
    }

    Q_INVOKABLE void post(const QString& path, const QString& body) {
        QNetworkRequest call = request(QUrl(m_baseUrl + path));
        call.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = m_network.post(call, body.toUtf8());
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

    Q_INVOKABLE QString user() const { return m_user; }

private:
    QNetworkRequest request(const QUrl& url) const {
        QNetworkRequest call(url);
        call.setRawHeader("Authorization", "Apikey kelo-sandbox-key");
        return call;
    }

    QString m_baseUrl;
    QString m_user;
    QJSEngine& m_engine;
    QNetworkAccessManager m_network;
};

// What the protocol drives here: taps and what is drawn. The rest of the protocol's
// commands have nothing to act on in the floor.
class FloorTarget final : public kelo::host::AutomationTarget {
public:
    explicit FloorTarget(QQuickWindow& window)
        : m_window(window)
        , m_scene(window) {}

    void send(const std::string&, const std::string&, std::function<void(Answer)> onAnswer) override {
        onAnswer({false, "unknown-method", "the floor takes no calls"});
    }
    std::vector<std::string> visibleTexts() override {
        std::vector<std::string> texts;
        for (const auto& found : m_scene.visibleTexts())
            texts.push_back(found.text.toStdString());
        return texts;
    }
    bool hasVisibleText(const std::string& text) override {
        return m_scene.findText(QString::fromStdString(text)).item != nullptr;
    }
    bool tapText(const std::string& text) override {
        const auto found = m_scene.findText(QString::fromStdString(text));
        if (found.item)
            m_scene.tap(found.sceneRect.center());
        return found.item != nullptr;
    }
    bool tapName(const std::string&) override { return false; }
    bool doubleTapText(const std::string&) override { return false; }
    bool doubleTapName(const std::string&) override { return false; }
    bool dragSlider(int, double) override { return false; }
    void swipe(int, int, int, int) override {}
    bool swipeToText(bool, const std::string&) override { return false; }
    std::optional<Rect> textRect(const std::string&) override { return std::nullopt; }
    std::optional<Rect> nameRect(const std::string&) override { return std::nullopt; }
    std::vector<std::string> routes() override { return {}; }
    void pressKey(Qt::Key, Qt::KeyboardModifiers) override {}
    std::optional<Focus> focus() override { return std::nullopt; }
    std::vector<TouchArea> touchAreas() override { return {}; }
    std::optional<std::string> screenshot(const std::string&) override {
        return "the floor takes no pictures";
    }
    void setPaused(bool) override {}
    bool advanceTime(std::int64_t, std::function<void()>) override { return false; }
    void setFrameHandler(std::function<void()> onDrawn) override {
        m_onFrameDrawn = std::move(onDrawn);
        QObject::disconnect(std::exchange(m_frameSwapped, {}));
        if (m_onFrameDrawn) {
            m_frameSwapped = QObject::connect(&m_window, &QQuickWindow::frameSwapped, &m_window, [this] {
                if (const auto handler = m_onFrameDrawn)
                    handler();
            });
        }
    }
    void back() override { QMetaObject::invokeMethod(&m_window, "back"); }
    void quit() override {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

private:
    QQuickWindow& m_window;
    kelo::host::SceneInspector m_scene;
    std::function<void()> m_onFrameDrawn;
    QMetaObject::Connection m_frameSwapped;
};

} // namespace

int main(int argc, char** argv) {
    // The allocator setting kelo_host makes for its module (two arenas), so both pay the
    // same for the decoders' and the renderer's threads; without it, under prlimit's
    // address space, Mesa's renderer cannot map its code.
    mallopt(M_ARENA_MAX, 2);
    QString sandbox;
    QString user = QStringLiteral("bench-taps");
    int width = 390;
    int height = 844;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (std::strcmp(argv[i], "--sandbox") == 0 && i + 1 < argc)
            sandbox = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc)
            user = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    if (sandbox.isEmpty()) {
        std::fputs("usage: bench_floor_taps --sandbox URL [--user ID] [--offscreen] [--size WxH]\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    for (const char* face : {"400Regular", "500Medium", "600SemiBold", "700Bold"})
        QFontDatabase::addApplicationFont(QStringLiteral(KELO_FONT_DIR "/Montserrat_%1.ttf").arg(face));

    QQmlApplicationEngine engine;
    Service service(sandbox, user, engine);
    engine.rootContext()->setContextProperty(QStringLiteral("service"), &service);
    engine.setInitialProperties({{QStringLiteral("width"), width}, {QStringLiteral("height"), height}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KeloFloorTaps/floor/FloorMain.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;

    kelo::platform::QtClock clock;
    FloorTarget target(*window);
    kelo::host::AutomationSession session(target, clock, kelo::host::writeLine);
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&session, sent = false]() mutable {
        if (!std::exchange(sent, true))
            session.event("first-frame");
    });
    kelo::host::LineReader input(
        0, [&session](const std::string& line) { session.handleLine(line); },
        [] { QCoreApplication::exit(0); });
    window->show();
    return QGuiApplication::exec();
}

#include "floor_taps.moc"
