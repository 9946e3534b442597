#pragma once

#include <QDialog>

// The about window: the product caption and the version, without a title
// bar or control box; a click anywhere on it closes it.
class AboutWindow final : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(const QString &versionText, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
