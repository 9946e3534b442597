/*
 * Leaves painting to QSlider while the level is known, and otherwise draws the control itself
 * without its handle. Only the drawing changes: the value and the input handling stay as they are.
 */
#include "volumeslider.h"

#include <QPainter>
#include <QStyleOptionSlider>

void VolumeSlider::setLevelKnown(bool known)
{
    if (known == m_levelKnown)
        return;
    m_levelKnown = known;
    update();
}

void VolumeSlider::paintEvent(QPaintEvent *event)
{
    if (m_levelKnown) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style draws just the parts listed here, so leaving out SC_SliderHandle removes the
    // handle.
    option.subControls = QStyle::SC_SliderGroove;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
