#include "tour.h"

#include "automation_protocol.h"
#include "kelo/module_host.h"
#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_server.h"
#include "module_target.h"
#include "platform/qt/qt_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kelo::host {

namespace {

// What the route stack draws for a route whose screen does not exist.
constexpr char kPlaceholderText[] = "This screen is on its way.";
// Before a shot: page transitions take 220 ms, and images arrive asynchronously. A shot
// then waits for the pictures shown to arrive, up to a limit: a run's caches start empty,
// and a loading mark caught in a picture says nothing of the screen.
constexpr char kSettleCommand[] = "sleep 400";
constexpr int kPictureWaitMs = 5000;
constexpr int kPictureCheckMs = 50;

// The number counts from 1 and includes blank and comment lines, so an error message points at the
// right place in the script file.
struct ScriptLine {
    int number = 0;
    std::string text;
};

// The name doubles as the file name and as the image link on the sheet, where it goes in
// unescaped. The pattern kShotName keeps it fit for both uses.
struct Shot {
    QString section;
    QString name;
    QString caption;
};

// The pictures of one shot, one per size, in the order of the sizes.
struct ShotPictures {
    Shot shot;
    std::vector<QString> files;
};

// Cuts at the first space and leaves later ones alone, so it can be applied twice: "shot home The
// start" gives "shot" and "home The start", and the second part then gives "home" and "The start".
// Without a space the second part is empty.
std::pair<std::string, std::string> splitWord(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

// The built-in script: automation commands plus `section TITLE` and `shot NAME CAPTION`,
// with ${NAME} replaced from `variables`. Blank lines and lines starting with # are skipped.
std::vector<ScriptLine> loadScript(const std::map<std::string, std::string>& variables) {
    QFile file(QStringLiteral(":/tour/tour.txt"));
    // An empty script is the sign of failure here; runTour turns it into exit code 2.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<ScriptLine> script;
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        std::string text = raw.trimmed().toStdString();
        if (text.empty() || text.front() == '#')
            continue;
        for (const auto& [name, value] : variables) {
            const std::string key = "${" + name + "}";
            // The search goes on behind the inserted value, so a value that contains its own key
            // cannot make the loop endless. A ${NAME} that is not among the variables stays in the
            // text as it is.
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        }
        script.push_back({number, std::move(text)});
    }
    return script;
}

// Serves the sandbox content on a free loopback port, optionally failing every API
// request in one way, for as long as the object lives.
std::unique_ptr<sandbox::SandboxServer> startSandbox(const sandbox::Content& content,
                                                     std::optional<sandbox::FaultRule::Kind> fault) {
    sandbox::SandboxOptions options;
    // With port 0 the system picks a free port, so several sandboxes can run side by side. Their
    // addresses are known after start(), which is why the script is loaded later.
    options.port = 0;
    if (fault)
        options.faults.push_back({.pattern = "/api", .kind = *fault, .status = 500});
    auto server = std::make_unique<sandbox::SandboxServer>(std::move(options), content);
    std::string error;
    if (!server->start(&error)) {
        std::fprintf(stderr, "kelo_host: cannot start the sandbox: %s\n", error.c_str());
        return nullptr;
    }
    return server;
}

bool writeContactSheet(const QDir& directory, const std::vector<ShotPictures>& shots,
                       const std::vector<TourSize>& sizes) {
    int width = 0;
    for (const TourSize& size : sizes)
        width += size.width / 2;
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>KELO module: every screen</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 24px; background: #f4f4f6; color: #222; }\n"
        "section { display: flex; flex-wrap: wrap; gap: 20px; margin-bottom: 32px; }\n"
        "figure { margin: 0; width: %1px; }\n"
        ".pictures { display: flex; gap: 8px; align-items: flex-start; }\n"
        "img { width: 100%; border: 1px solid #ccc; border-radius: 12px; background: white; }\n"
        "figcaption { font-size: 13px; margin-top: 6px; }\n"
        "code { color: #666; font-size: 11px; }\n</style>\n</head>\n<body>\n"
        "<h1>KELO module: every screen</h1>\n")
                       .arg(width + 8 * (static_cast<int>(sizes.size()) - 1));
    std::optional<QString> section;
    for (const auto& [shot, files] : shots) {
        if (shot.section != section) {
            if (section)
                html += QStringLiteral("</section>\n");
            section = shot.section;
            html += QStringLiteral("<h2>%1</h2>\n<section>\n").arg(shot.section.toHtmlEscaped());
        }
        html += QStringLiteral("<figure><div class=\"pictures\">");
        for (std::size_t i = 0; i < files.size(); ++i)
            html += QStringLiteral(
                        "<a href=\"%1\" style=\"width: %2px\"><img src=\"%1\" alt=\"%3 (%4 x %5)\"></a>")
                        .arg(files[i])
                        .arg(sizes[i].width / 2)
                        .arg(shot.caption.toHtmlEscaped())
                        .arg(sizes[i].width)
                        .arg(sizes[i].height);
        html += QStringLiteral("</div><figcaption>%1<br><code>%2</code></figcaption></figure>\n")
                    .arg(shot.caption.toHtmlEscaped(), shot.name);
    }
    if (section)
        html += QStringLiteral("</section>\n");
    html += QStringLiteral("</body>\n</html>\n");
    QSaveFile file(directory.filePath(QStringLiteral("index.html")));
    return file.open(QIODevice::WriteOnly) && file.write(html.toUtf8()) >= 0 && file.commit();
}

// Plays the script one line at a time: each command must answer "ok"; a shot settles,
// waits for its pictures, checks for the placeholder and saves the window as NAME + suffix.
class TourRunner {
public:
    TourRunner(ModuleTarget& target, platform::Clock& clock, QDir directory, std::vector<ScriptLine> script,
               QString suffix)
        : m_target(target)
        , m_session(target, clock, [this](const std::string& line) { onOutput(line); })
        , m_directory(std::move(directory))
        , m_script(std::move(script))
        , m_suffix(std::move(suffix)) {}

    AutomationSession& session() { return m_session; }

    void start() { next(); }

    // What was taken, in script order, with each picture's file name.
    const std::vector<std::pair<Shot, QString>>& shots() const { return m_shots; }

private:
    // Sections are handled on the spot and the loop goes on. A shot or a command returns after
    // handing its line to the session, and onOutput() brings control back here.
    void next() {
        while (m_index < m_script.size()) {
            const ScriptLine& line = m_script[m_index++];
            m_current = &line;
            const auto [word, rest] = splitWord(line.text);
            if (word == "section") {
                m_section = QString::fromStdString(rest);
                continue;
            }
            if (word == "shot") {
                const auto [name, caption] = splitWord(rest);
                m_pendingShot = Shot{m_section, QString::fromStdString(name),
                                     QString::fromStdString(caption).remove(QLatin1Char('"'))};
                if (!kShotName.match(m_pendingShot->name).hasMatch() || caption.empty())
                    return fail("a shot needs a name of a-z, 0-9 and - and a caption");
                // A second shot of the same name would overwrite the first one's picture.
                if (!m_names.insert(m_pendingShot->name).second)
                    return fail("a shot of that name was taken already");
                // The shot is not a command the session is given. This sleep goes in its place,
                // and the pending shot tells onOutput() to take the picture when the sleep has
                // answered.
                m_session.handleLine(kSettleCommand);
                return;
            }
            m_session.handleLine(line.text);
            return;
        }
        finish();
    }

    void onOutput(const std::string& line) {
        if (line.starts_with("event "))
            return;
        if (line != "ok" && !line.starts_with("ok "))
            return fail(line);
        // Not from inside the session's reply.
        if (m_pendingShot) {
            m_pictureWait.start();
            QMetaObject::invokeMethod(qApp, [this] { shootOncePicturesArrive(); }, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(qApp, [this] { next(); }, Qt::QueuedConnection);
    }

    void shootOncePicturesArrive() {
        if (m_target.picturesLoading() && m_pictureWait.elapsed() < kPictureWaitMs) {
            QTimer::singleShot(kPictureCheckMs, qApp, [this] { shootOncePicturesArrive(); });
            return;
        }
        if (takeShot())
            next();
    }

    bool takeShot() {
        const Shot shot = *std::exchange(m_pendingShot, std::nullopt);
        if (m_target.hasVisibleText(kPlaceholderText)) {
            fail("the screen is a placeholder");
            return false;
        }
        const QString file = shot.name + m_suffix + QStringLiteral(".png");
        const QString path = m_directory.filePath(file);
        if (const auto error = m_target.screenshot(path.toStdString())) {
            fail(*error);
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        std::fflush(stdout);
        m_shots.emplace_back(shot, file);
        return true;
    }

    // Adds the texts on screen, joined as in "Home | Start", to show where the tour got stuck. It
    // needs m_current, which next() sets before it handles a line. No further line is queued after
    // a failure, so the script stops here.
    void fail(const std::string& why) {
        std::string shown;
        for (const std::string& text : m_target.visibleTexts())
            shown += (shown.empty() ? "" : " | ") + text;
        std::fprintf(stderr, "kelo_host: tour line %d (%s): %s\nkelo_host: shown: %s\n", m_current->number,
                     m_current->text.c_str(), why.c_str(), shown.c_str());
        QCoreApplication::exit(1);
    }

    void finish() { QCoreApplication::exit(0); }

    inline static const QRegularExpression kShotName{QStringLiteral("^[a-z0-9-]+$")};

    ModuleTarget& m_target;
    AutomationSession m_session;
    QDir m_directory;
    std::vector<ScriptLine> m_script;
    QString m_suffix;
    std::size_t m_index = 0;
    const ScriptLine* m_current = nullptr;
    QString m_section;
    std::optional<Shot> m_pendingShot;
    QElapsedTimer m_pictureWait;
    std::set<QString> m_names;
    std::vector<std::pair<Shot, QString>> m_shots;
};

// One walk through the script at one size, in a module of its own; the pictures taken
// are added to `shots`. The exit code of the walk.
int walk(const TourSize& size, const QDir& directory, const std::map<std::string, std::string>& variables,
         std::vector<ShotPictures>& shots) {
    const std::vector<ScriptLine> script = loadScript(variables);
    if (script.empty()) {
        std::fprintf(stderr, "kelo_host: no tour script built in\n");
        return 2;
    }
    // Virtual time: count-downs stand still for their picture and move only when told.
    ModuleHost module(ModuleHost::Options{.width = size.width, .height = size.height, .virtualTime = true});
    ModuleTarget target(module, [] { QCoreApplication::exit(1); });
    platform::QtClock clock;
    TourRunner runner(target, clock, directory, script, size.suffix);
    module.setOutboundHandler([&runner](const std::string& method, const std::string& argument) {
        runner.session().event(method + " " + argument);
    });
    module.setCloseHandler([&runner] { runner.session().event("closed"); });
    QMetaObject::invokeMethod(qApp, [&runner] { runner.start(); }, Qt::QueuedConnection);
    const int code = QGuiApplication::exec();
    // Every walk takes the same shots in the same order, so the first walk lays them out.
    const auto& taken = runner.shots();
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i == shots.size())
            shots.push_back({taken[i].first, {}});
        shots[i].files.push_back(taken[i].second);
    }
    return code;
}

} // namespace

int runTour(const TourOptions& options) {
    QDir directory(options.directory);
    if (!directory.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kelo_host: cannot create %s\n", qPrintable(options.directory));
        return 2;
    }
    std::optional<sandbox::Content> content;
    try {
        content = sandbox::Content::load(sandbox::SandboxOptions::defaultDataDir());
    } catch (const sandbox::ContentError& error) {
        std::fprintf(stderr, "kelo_host: %s\n", error.what());
        return 2;
    }
    std::unique_ptr<sandbox::SandboxServer> served;
    if (!options.sandboxUrl) {
        served = startSandbox(*content, std::nullopt);
        if (!served)
            return 2;
    }
    const auto failing = startSandbox(*content, sandbox::FaultRule::Kind::status);
    const auto silent = startSandbox(*content, sandbox::FaultRule::Kind::silent);
    if (!failing || !silent)
        return 2;

    // Caches of its own per run: its sandboxes stand on ports that an earlier run, of another
    // build with other media, may have used, and the module serves a picture it has fetched
    // once from the device from then on, so a shared cache could put an old picture under an
    // exercise's name.
    QTemporaryDir caches;
    if (!caches.isValid()) {
        std::fprintf(stderr, "kelo_host: cannot create a cache folder: %s\n", qPrintable(caches.errorString()));
        return 2;
    }
    qputenv("XDG_CACHE_HOME", QFile::encodeName(caches.path()));

    // A user of its own per run and size, so a long-running service starts every screen
    // afresh and the second walk does not meet the answers of the first.
    const std::string run = "tour-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    std::vector<ShotPictures> shots;
    int code = 0;
    for (const TourSize& size : options.sizes) {
        code = walk(size, directory,
                    {
                        {"SANDBOX", options.sandboxUrl ? *options.sandboxUrl : served->baseUrl()},
                        {"FAILING", failing->baseUrl()},
                        {"SILENT", silent->baseUrl()},
                        {"KEY", sandbox::SandboxOptions::defaultApiKey()},
                        {"RUN", run + size.suffix.toStdString()},
                    },
                    shots);
        if (code != 0)
            break;
    }
    silent->stop();
    if (code != 0)
        return code;
    if (!writeContactSheet(directory, shots, options.sizes)) {
        std::fprintf(stderr, "kelo_host: cannot write %s\n",
                     qPrintable(directory.filePath(QStringLiteral("index.html"))));
        return 1;
    }
    std::printf("%s\n", qPrintable(directory.filePath(QStringLiteral("index.html"))));
    std::fflush(stdout);
    return 0;
}

} // namespace kelo::host
