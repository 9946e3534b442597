#pragma once

#include <QDialog>

class QPlainTextEdit;
class SystemLog;

// The log window "系统日志" (error): today's system log, read-only, shown
// modeless from the tray. It reads the log when it loads and every time it
// becomes active, and hides itself (staying loaded) when it loses the focus.
class ErrorWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ErrorWindow)
public:
    // owner: the window it is centred on the first time it shows.
    explicit ErrorWindow(SystemLog *log, QWidget *owner = nullptr);

public Q_SLOTS:
    // Shows the window modeless and makes it active.
    void showLog();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void readLog();
    void fitText();
    void centreOnOwner();

    SystemLog *m_log;
    QPlainTextEdit *m_logText; // Text1
    bool m_placed = false;
};
