// The console's options window as an operator fills it: the first time needs
// a password for 管理, what is saved is hashes only, a key is shown once.
#include "common/scriptedprompter.h"
#include "options/webconsoledialog.h"
#include "settings/inifile.h"
#include "web/passwordhash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class WebConsoleDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstTimeNeedsTheAdminPassword();
    void savesHashesAndAKeyShownOnce();

private:
    // Finds a control by both its type and its object name. findChild() gives null when either
    // does not match and the callers use the result directly, so the names here must follow those
    // in the dialog.
    template<typename T> static T *field(QWidget &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
};

void WebConsoleDialogTest::firstTimeNeedsTheAdminPassword()
{
    QTemporaryDir folder;
    IniFile ini(folder.filePath(QStringLiteral("bell.ini")));
    ScriptedPrompter prompter;
    WebConsoleDialog dialog(&ini, &prompter);
    // The console is switched on and viewing is opened, but no admin password is entered. accept()
    // is called directly, as OK would do.
    field<QCheckBox>(dialog, "CheckWebConsole")->setChecked(true);
    field<QCheckBox>(dialog, "WebViewerOpen")->setChecked(true);
    dialog.accept();
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown.first().text.contains(QStringLiteral("管理密码")));
    // The refusal covers the whole window: not even the switch is saved.
    QVERIFY(!WebConsoleSettings::read(ini).enabled);
}

void WebConsoleDialogTest::savesHashesAndAKeyShownOnce()
{
    QTemporaryDir folder;
    IniFile ini(folder.filePath(QStringLiteral("bell.ini")));
    ScriptedPrompter prompter;
    const QString password = QStringLiteral("早上八点整-上课铃");
    // Filled by the dialog's saved signal, to be compared later with what the file holds.
    WebConsoleSettings saved;
    {
        // The inner block ends this dialog before a second one is opened on the same file.
        WebConsoleDialog dialog(&ini, &prompter);
        connect(&dialog, &WebConsoleDialog::saved, this,
                [&](const WebConsoleSettings &settings) { saved = settings; });
        field<QCheckBox>(dialog, "CheckWebConsole")->setChecked(true);
        field<QSpinBox>(dialog, "WebPort")->setValue(8391);
        // The second entry is the local network, which is read back as localNetwork below.
        field<QComboBox>(dialog, "WebScope")->setCurrentIndex(1);
        field<QLineEdit>(dialog, "WebAdminPassword")->setText(password);
        field<QLineEdit>(dialog, "WebAdminRepeat")->setText(password);
        field<QCheckBox>(dialog, "WebViewerOpen")->setChecked(true);
        field<QLineEdit>(dialog, "WebKeyName")->setText(QStringLiteral("门禁"));
        // The key is made and listed at once, before the window is accepted.
        field<QPushButton>(dialog, "WebCreateKey")->click();
        // Taken from the screen now, because the file will hold only its digest and the next
        // dialog will not show it.
        const QString key = field<QLineEdit>(dialog, "WebNewKey")->text();
        QVERIFY(key.size() >= 40);
        QCOMPARE(field<QListWidget>(dialog, "WebApiKeys")->count(), 1);
        dialog.accept();
        // On failure this prints the message the dialog showed, which tells which entry was
        // refused.
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.value(0).text));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        const WebConsoleSettings read = WebConsoleSettings::read(ini);
        QVERIFY(read.enabled);
        QCOMPARE(read.port, 8391);
        QVERIFY(read.localNetwork);
        QVERIFY(PasswordHash::verify(read.adminHash, password));
        QVERIFY(PasswordHash::verify(read.viewerHash, QString()));
        // The key's name is looked up by the digest of the key, so the plain key is not needed to
        // recognise it.
        QCOMPARE(read.apiKeyName(PasswordHash::keyDigest(key)), QStringLiteral("门禁"));
        QCOMPARE(saved.adminHash, read.adminHash);
        QFile file(ini.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the file, so a plain key or password would be found under any
        // entry.
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(key.toLatin1()));
        QVERIFY(!bytes.contains(password.toUtf8()));
    }
    // Opened again: the key is not shown again, empty password fields keep them.
    WebConsoleDialog again(&ini, &prompter);
    QVERIFY(field<QLineEdit>(again, "WebNewKey")->text().isEmpty());
    // Accepted with nothing typed: the hash stored before must survive, so the old password still
    // verifies.
    again.accept();
    QVERIFY(PasswordHash::verify(WebConsoleSettings::read(ini).adminHash, password));
}

QTEST_MAIN(WebConsoleDialogTest)
#include "tst_webconsoledialog.moc"
