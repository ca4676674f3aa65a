// What playing a looping clip costs through the module's own video player: CPU time per
// second of playback, the longest gap between two frames (a wrap's seam shows here), the
// loops completed, and the longest the UI thread went unanswered meanwhile (a 1 ms timer).
//
//     bench_media_playback CLIP.mp4 [SECONDS]
//
// Compare the CPU figure with ffmpeg's own decode of the same clip in real time, the
// floor: /usr/bin/time -f %U+%S ffmpeg -re -stream_loop N -i CLIP.mp4 -f null -
#include "platform/qt/qt_video_player.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_media_playback CLIP [SECONDS]\n", stderr);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 30;
    kelo::platform::QtVideoPlayer player(kelo::platform::VideoSource::file(argv[1]), {});
    QVideoSink view;
    player.attachOutput(&view);
    player.setLooping(true);
    player.setVolume(0);

    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    std::vector<qint64> gaps;
    int frames = 0;
    double cpuAtFirstFrame = 0;
    qint64 firstFrameAt = 0;
    QObject::connect(&view, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        const qint64 now = clock.elapsed();
        if (frames == 0) {
            cpuAtFirstFrame = cpuSeconds();
            firstFrameAt = now;
        } else {
            gaps.push_back(now - lastFrame);
        }
        lastFrame = now;
        ++frames;
    });
    qint64 longestStall = 0;
    QElapsedTimer tick;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (tick.isValid())
            longestStall = std::max(longestStall, tick.restart());
        else
            tick.start();
    });
    probe.start();

    player.play();
    (void)player.initialize();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    app.exec();

    const double played = (clock.elapsed() - firstFrameAt) / 1000.0;
    std::printf("first frame after %lld ms; %d frames, %d loops in %.1f s\n",
                static_cast<long long>(firstFrameAt), frames, player.loopsCompleted(), played);
    std::printf("cpu per second of playback: %.3f s (the 1 ms probe included)\n",
                (cpuSeconds() - cpuAtFirstFrame) / played);
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    std::printf("longest gaps between frames (ms):");
    for (std::size_t i = 0; i < std::min<std::size_t>(gaps.size(), 6); ++i)
        std::printf(" %lld", static_cast<long long>(gaps[i]));
    std::printf("\nlongest UI stall: %lld ms\n", static_cast<long long>(longestStall));
    return frames > 0 ? 0 : 1;
}
