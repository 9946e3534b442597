/*
 * Builds a font from an ordered list of families and sets it on a control.
 */
#include "songfont.h"

#include <QWidget>

namespace SongFont {

QStringList families()
{
    return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("AR PL UMing"), QStringLiteral("SimSun"), QStringLiteral("宋体")};
}

QFont font(qreal pointSize)
{
    QFont font;
    font.setFamilies(families());
    // Guides the substitute when none of the families is installed.
    font.setStyleHint(QFont::Serif);
    // The size must be greater than 0.
    font.setPointSizeF(pointSize);
    return font;
}

void apply(QWidget *control, qreal pointSize)
{
    control->setFont(font(pointSize));
}

} // namespace SongFont
