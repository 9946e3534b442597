#pragma once

#include <QSlider>

// The master-volume slider. With volume control off the program knows no
// level: the slider then draws its groove and ticks but no handle, rather
// than a made-up level.
class VolumeSlider final : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;

    // False: the level is unknown (volume control off); no handle is drawn.
    void setLevelKnown(bool known);
    bool isLevelKnown() const { return m_levelKnown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_levelKnown = true;
};
