// The floor of the module's first useful screen: the least a Qt Quick program does to show
// the same list. It starts as the module does, with a plain window and no QML engine, and
// on "send getResult <payload>" (the payload the module gets: apiBaseUrl, apiKey, userId)
// makes a QML engine, registers the module's font, fetches the assessments, their
// categories and the user's answers from the service at once, decodes them with
// nlohmann/json and shows them as the module's list draws them: under a coloured band
// with the back arrow, the title and the count of those answered, one list of cards, each
// with its shadow, picture, title and description (floor_list/FloorList.qml).
//
// It speaks the part of `kelo_host --automation` that bench/startup.py uses to time the
// module, with the host's own scene inspection: "event first-frame" once the window has
// drawn, "ok" to the getResult, "ok <JSON>" with the texts shown to "texts", "ok" at the end
// of the first frame that shows a text to "wait-drawn <timeout-ms> <text>" ("timeout" when
// none does in time), and "quit".
#include "line_io.h"
#include "scene_inspector.h"
#include "startup_protocol.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantList>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

namespace {

using Json = nlohmann::json;

struct Service {
    QString baseUrl;
    QByteArray apiKey;
    QString userId;
};

struct Shown {
    QVariantList categories;
    int answered = 0;
    int total = 0;
};

// The list as the module shows it: a category with series lists them, one without lists
// every assessment that has a picture; an entry counts as answered when the user has a
// value for it (for a series, for one of its assessments).
Shown shownList(const Json& assessments, const Json& dimensions, const Json& values) {
    std::set<int> answered;
    for (const Json& value : values)
        answered.insert(value.value("assessment_id", 0));
    std::set<int> answeredSeries;
    for (const Json& assessment : assessments) {
        const Json& series = assessment.value("assessment_series_id", Json());
        if (series.is_number() && answered.contains(assessment.value("id", 0)))
            answeredSeries.insert(series.get<int>());
    }
    Shown shown;
    const auto entry = [&](const Json& item, const char* title, const char* picture, bool isAnswered) {
        ++shown.total;
        shown.answered += isAnswered ? 1 : 0;
        return QVariantMap{{"title", QString::fromStdString(item.value(title, ""))},
                           {"description", QString::fromStdString(item.value("description", ""))},
                           {"imageUrl", QString::fromStdString(item.value(picture, ""))}};
    };
    for (const Json& category : dimensions.at("assessment_categories")) {
        QVariantList entries;
        for (const Json& series : category.at("assessment_series"))
            entries.append(
                entry(series, "name", "thumbnail_url", answeredSeries.contains(series.value("id", 0))));
        if (entries.isEmpty()) {
            for (const Json& assessment : assessments) {
                if (assessment.value("assessment_thumbnail", "").empty())
                    continue;
                entries.append(entry(assessment, "label", "assessment_thumbnail",
                                     answered.contains(assessment.value("id", 0))));
            }
        }
        shown.categories.append(
            QVariantMap{{"name", QString::fromStdString(category.value("name", ""))}, {"entries", entries}});
    }
    return shown;
}

class FloorList {
public:
    FloorList(QQuickWindow& window)
        : m_window(window) {}

    void show(const Service& service) {
        // The answers are asked for first: they come back while the engine is made.
        m_service = service;
        m_assessments = get(QStringLiteral("/api/v1/assessments"));
        m_dimensions = get(QStringLiteral("/api/v1/assessments_dimensions"));
        m_values = get(QStringLiteral("/api/v1/assessment_values?user_id=") +
                       QString::fromUtf8(QUrl::toPercentEncoding(service.userId)));
        const QDir fonts(QStringLiteral(KELO_ASSETS_DIR "/fonts/montserrat"));
        for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get(),
                                QUrl(QStringLiteral("qrc:/KeloFloor/floor_list/FloorList.qml")));
        m_list = qobject_cast<QQuickItem*>(component.create());
        if (!m_list)
            qFatal("%s", qPrintable(component.errorString()));
        m_list->setProperty("backArrow",
                            QUrl::fromLocalFile(QStringLiteral(KELO_ASSETS_DIR "/icon_arrow_back.svg")));
        m_list->setParentItem(m_window.contentItem());
        m_list->setSize(m_window.size());
        fill();
    }

private:
    QNetworkReply* get(const QString& path) {
        QNetworkRequest request(QUrl(m_service.baseUrl + path));
        request.setRawHeader("Authorization", "Apikey " + m_service.apiKey);
        QNetworkReply* reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { fill(); });
        return reply;
    }

    void fill() {
        if (!m_list || !m_assessments->isFinished() || !m_dimensions->isFinished() || !m_values->isFinished())
            return;
        // The service answers {"result": ...}.
        const auto result = [](QNetworkReply* reply) {
            return Json::parse(reply->readAll().toStdString()).at("result");
        };
        const Shown shown = shownList(result(m_assessments), result(m_dimensions), result(m_values));
        m_list->setProperty("counter", QStringLiteral("%1/%2 complete").arg(shown.answered).arg(shown.total));
        m_list->setProperty("categories", shown.categories);
    }

    QQuickWindow& m_window;
    Service m_service;
    QNetworkAccessManager m_network;
    QNetworkReply* m_assessments = nullptr;
    QNetworkReply* m_dimensions = nullptr;
    QNetworkReply* m_values = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem* m_list = nullptr;
};

std::string textsReply(const kelo::host::SceneInspector& inspector) {
    Json texts = Json::array();
    for (const auto& shown : inspector.visibleTexts())
        texts.push_back(shown.text.toStdString());
    return "ok " + texts.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

int main(int argc, char** argv) {
    const StartupOptions size = parseStartupOptions(argc, argv);
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(size.width, size.height);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [sent = false]() mutable {
        if (!std::exchange(sent, true))
            kelo::host::writeLine("event first-frame");
    });
    FloorList list(window);
    kelo::host::SceneInspector inspector(window);
    QMetaObject::Connection waitingForFrame;
    QTimer waitTimeout;
    waitTimeout.setSingleShot(true);
    const auto stopWaiting = [&](const char* reply) {
        QObject::disconnect(std::exchange(waitingForFrame, {}));
        waitTimeout.stop();
        kelo::host::writeLine(reply);
    };
    QObject::connect(&waitTimeout, &QTimer::timeout, &app, [&] { stopWaiting("timeout"); });
    const auto waitDrawn = [&](int timeoutMs, const QString& text) {
        waitingForFrame = QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&, text] {
            if (inspector.findText(text).item)
                stopWaiting("ok");
        });
        waitTimeout.start(timeoutMs);
    };
    kelo::host::LineReader input(
        0,
        [&](const std::string& line) {
            if (line.rfind("send getResult ", 0) == 0) {
                const Json payload = Json::parse(line.substr(15));
                kelo::host::writeLine("ok");
                list.show({QString::fromStdString(payload.at("apiBaseUrl").get<std::string>()),
                           QByteArray::fromStdString(payload.at("apiKey").get<std::string>()),
                           QString::fromStdString(payload.at("userId").get<std::string>())});
            } else if (line.rfind("wait-drawn ", 0) == 0) {
                const std::string args = line.substr(11);
                const auto space = args.find(' ');
                bool isNumber = false;
                const int timeoutMs = QString::fromStdString(args.substr(0, space)).toInt(&isNumber);
                if (space == std::string::npos || !isNumber)
                    return kelo::host::writeLine("error usage wait-drawn <timeout-ms> <text>");
                waitDrawn(timeoutMs, QString::fromStdString(args.substr(space + 1)));
            } else if (line == "texts") {
                kelo::host::writeLine(textsReply(inspector));
            } else if (line == "quit") {
                QCoreApplication::quit();
            } else {
                kelo::host::writeLine("error unknown-command");
            }
        },
        [] { QCoreApplication::quit(); });
    window.show();
    return QGuiApplication::exec();
}
