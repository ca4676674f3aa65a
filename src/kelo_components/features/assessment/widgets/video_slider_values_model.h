#pragma once

#include "kelo_components/common_widgets/video_player/video_player_models.h"
#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The video answer: one paused clip, moved only by the slider. It opens the cached copy
// when there is one, else streams the address and fills the cache for the next showing.
//
// state: {ready, aspectRatio, maxSeconds (whole seconds, fractions dropped)}
class VideoSliderValuesModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString videoUrl MEMBER m_videoUrl)
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit VideoSliderValuesModel(QObject* parent = nullptr);
    ~VideoSliderValuesModel() override;

    QObject* videoSink() const { return m_output.sink(); }
    void setVideoSink(QObject* sink);

    // The end of a drag: the whole seconds are the answer, and the picture shows them.
    // Returns the answer text.
    Q_INVOKABLE QString pick(qreal position);

    platform::VideoPlayer* player() const { return m_output.player().get(); }

signals:
    void videoSinkChanged();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    friend struct VideoSliderOpening;
    QString m_videoUrl;
    VideoOutputLink m_output;
};

} // namespace kelo::components
