#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace kelo::host {

// One size of screen the tour draws at. The pictures of a size are named NAME + suffix.
struct TourSize {
    int width = 390;
    int height = 844;
    QString suffix;
};

struct TourOptions {
    QString directory;
    // The service the screens read their content from; none: the sandbox content, served
    // in-process. Loading and failure screens always come from in-process services.
    std::optional<std::string> sandboxUrl;
    // The whole walk is made at each size in turn: a tall phone, then a short one, where
    // the compact layouts apply.
    std::vector<TourSize> sizes = {{390, 844, {}}, {360, 640, QStringLiteral("-compact")}};
};

// Walks the module through every screen and its main states (the built-in script
// tour/tour.txt) at each size, saving one PNG per screen and size into the directory and
// an index.html contact sheet beside them. 0 when every step worked and no screen was a
// placeholder, else 1 with the failing step on stderr; 2 when nothing could start. It
// draws wherever the application's platform draws: offscreen the clips are empty boxes,
// Qt Quick's software renderer having no video path, while in a real window (kelo_host
// --tour DIR --window, as scripts/tour runs it) they show their frames.
int runTour(const TourOptions& options);

} // namespace kelo::host
