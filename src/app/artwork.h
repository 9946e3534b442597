#pragma once

#include <QPixmap>
#include <QSize>

// The program's own pictures, drawn with QPainter: the LED clock digits and
// colon, the state icons, the title bar with its picture buttons, the border
// lines. Every picture is drawn for the screen's device pixel ratio.
namespace Artwork {

inline constexpr QSize DigitSize(30, 50);
inline constexpr QSize ColonSize(14, 50);

// One seven-segment digit 0 .. 9, lit segments bright, the others faint.
QPixmap digit(int value);
QPixmap colon();

// The bell in the title bar's corner and the window icon: running (green
// light) or paused (red light).
QPixmap stateIcon(bool running, int size = 18);

QPixmap minimiseButton(bool hovered);
QPixmap closeButton(bool hovered);

// A tile for the title bar, stretched across the window.
QPixmap titleBar();
// Window border line tiles, stretched along an edge.
QPixmap borderLine(Qt::Orientation orientation);

} // namespace Artwork
