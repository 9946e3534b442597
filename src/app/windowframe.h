#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class PictureBox;
class QLabel;
class QWidget;

// The main window's own frame, drawn since the window has no border of the
// desktop's: the title bar (Image3, the state icons Image4 and Image2, the
// caption Label5, minimise Image6 and close Image5) and the border lines
// Image7 .. Image12. A left press on the title bar moves the window.
class WindowFrame final : public QObject
{
    Q_OBJECT
public:
    static constexpr int TitleHeight = 26;

    // closedWidth: where the line between the window and its panel runs.
    WindowFrame(QWidget *window, const QString &title, int closedWidth);

    // Lays the frame out for the window's present size.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTitleBar(const QString &title);
    void buildBorders();
    bool dragWindow(QEvent *event);

    QWidget *m_window;
    int m_closedWidth;
    PictureBox *m_titleBar = nullptr; // Image3
    QLabel *m_caption = nullptr;      // Label5
    PictureBox *m_minimise = nullptr; // Image6
    PictureBox *m_close = nullptr;    // Image5
    QPoint m_dragOffset;
    bool m_dragging = false;
};
