#pragma once

#include "web/webconsolesetup.h"

#include <QDialog>

class IniFile;
class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "网页控制台": on/off, the port, this PC only or the local network, the
// passwords of 管理 and 查看, HTTPS files and the interface keys. The logic is
// WebConsoleSetup; "确定" hashes the passwords off the window thread, writes
// bell.ini and hands the settings on.
class WebConsoleDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebConsoleDialog)
public:
    WebConsoleDialog(IniFile *settings, Prompter *prompter, QWidget *parent = nullptr);

    void accept() override;

Q_SIGNALS:
    void saved(const WebConsoleSettings &settings);

private:
    WebConsoleSetup::Input input() const;
    QLineEdit *passwordField(const QString &name);
    void browse(QLineEdit *field, const QString &title);
    void createKey();
    void revokeKey();
    void showKeys();

    IniFile *m_settings;
    Prompter *m_prompter;
    WebConsoleSetup m_setup;
    QCheckBox *m_enabled;
    QSpinBox *m_port;
    QComboBox *m_scope;
    QLineEdit *m_adminPassword;
    QLineEdit *m_adminRepeat;
    QCheckBox *m_viewerOpen;
    QLineEdit *m_viewerPassword;
    QLineEdit *m_viewerRepeat;
    QLineEdit *m_certificate;
    QLineEdit *m_key;
    QListWidget *m_keys;
    QLineEdit *m_keyName;
    QLineEdit *m_newKey;
};
