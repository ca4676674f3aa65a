// The entry point of libkelo_media.so, the Qt Multimedia back end (lazy_media_backend.h).
#include "platform/media_backend.h"
#include "platform/qt/qt_audio_player.h"
#include "platform/qt/qt_video_player.h"

extern "C" __attribute__((visibility("default"))) void kelo_media_backend(kelo::platform::MediaBackend& backend) {
    backend.videoPlayers = std::make_shared<kelo::platform::QtVideoPlayerFactory>();
    backend.audioPlayers = std::make_shared<kelo::platform::QtAudioPlayerFactory>();
}
