#pragma once

#include <QString>
#include <optional>
#include <string>

namespace kelo::host {

struct TourOptions {
    QString directory;
    // The service the screens read their content from; none: the sandbox content, served
    // in-process. Loading and failure screens always come from in-process services.
    std::optional<std::string> sandboxUrl;
    int width = 390;
    int height = 844;
};

// Walks the module through every screen and its main states (the built-in script
// tour/tour.txt), saving one PNG per screen into the directory and an index.html contact
// sheet beside them. 0 when every step worked and no screen was a placeholder, else 1
// with the failing step on stderr; 2 when nothing could start. It draws wherever the
// application's platform draws: offscreen the clips are empty boxes, Qt Quick's software
// renderer having no video path, while in a real window (kelo_host --tour DIR --window,
// as scripts/tour runs it) they show their frames.
int runTour(const TourOptions& options);

} // namespace kelo::host
