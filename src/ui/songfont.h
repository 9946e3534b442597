#pragma once

#include <QFont>

// The serif CJK face of the lists and text boxes that the Windows version
// draws in 宋体: on Linux the installed font of the same kind (Noto Serif CJK
// SC, AR PL UMing), which the package depends on, before any other face.
namespace SongFont {

// The families asked for, in order of preference.
QStringList families();
QFont font(qreal pointSize);
// Gives control's own font the serif CJK face at pointSize.
void apply(QWidget *control, qreal pointSize);

} // namespace SongFont
