/*
 * Edits the web console's settings on a working copy and writes them when the user confirms.
 * Creating or revoking an interface key changes that copy at once, while the other fields are
 * gathered into one input at the end. Confirming checks the input, hashes on a pool thread into a
 * second copy, takes that copy over, writes it and then announces the new settings. A failure at
 * one of these steps shows a message and keeps the dialog open.
 */
#include "options/webconsoledialog.h"

#include "common/prompter.h"
#include "settings/inifile.h"
#include "web/passwordhash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QThreadPool>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

// settings is dereferenced here already and must not be null. m_setup holds its own copy of what
// was read, so cancelling leaves the file as it was.
WebConsoleDialog::WebConsoleDialog(IniFile *settings, Prompter *prompter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter),
      m_setup(WebConsoleSettings::read(*settings))
{
    setObjectName(QStringLiteral("WebConsoleDialog"));
    setWindowTitle(tr("网页控制台"));
    const WebConsoleSettings &current = m_setup.settings();
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_enabled = new QCheckBox(tr("开启网页控制台"), this);
    m_enabled->setObjectName(QStringLiteral("CheckWebConsole"));
    m_enabled->setChecked(current.enabled);
    form->addRow(m_enabled);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("WebPort"));
    m_port->setRange(1024, 65535);
    m_port->setValue(current.port);
    form->addRow(tr("端口："), m_port);
    m_scope = new QComboBox(this);
    m_scope->setObjectName(QStringLiteral("WebScope"));
    m_scope->addItems({tr("仅本机"), tr("本机及局域网")});
    // Index 1 is the local network; input() relies on the same order of the two items.
    m_scope->setCurrentIndex(current.localNetwork ? 1 : 0);
    form->addRow(tr("允许访问："), m_scope);

    // The hint to leave the field empty appears only if a password hash is stored, since otherwise
    // there is nothing to keep. The hash itself is never put into the field.
    const QString keep = current.adminHash.isEmpty() ? QString() : tr("（不改请留空）");
    m_adminPassword = passwordField(QStringLiteral("WebAdminPassword"));
    m_adminPassword->setPlaceholderText(keep);
    m_adminRepeat = passwordField(QStringLiteral("WebAdminRepeat"));
    form->addRow(tr("管理密码："), m_adminPassword);
    form->addRow(tr("再输一次："), m_adminRepeat);
    m_viewerOpen = new QCheckBox(tr("查看无需密码（例如走廊的显示屏）"), this);
    m_viewerOpen->setObjectName(QStringLiteral("WebViewerOpen"));
    form->addRow(m_viewerOpen);
    m_viewerPassword = passwordField(QStringLiteral("WebViewerPassword"));
    m_viewerPassword->setPlaceholderText(current.viewerHash.isEmpty() ? QString()
                                                                      : tr("（不改请留空）"));
    m_viewerRepeat = passwordField(QStringLiteral("WebViewerRepeat"));
    form->addRow(tr("查看密码："), m_viewerPassword);
    form->addRow(tr("再输一次："), m_viewerRepeat);
    // Disabling does not clear the two fields: input() still hands on whatever was typed there,
    // together with the open flag.
    connect(m_viewerOpen, &QCheckBox::toggled, this, [this](bool open) {
        m_viewerPassword->setEnabled(!open);
        m_viewerRepeat->setEnabled(!open);
    });

    m_certificate = new QLineEdit(current.certificateFile, this);
    m_certificate->setObjectName(QStringLiteral("WebCertificate"));
    m_key = new QLineEdit(current.keyFile, this);
    m_key->setObjectName(QStringLiteral("WebKey"));
    // Pairs a path field with its browse button. The click handler copies field and title, because
    // it runs long after this constructor and its parameters are gone.
    const auto fileRow = [this](QLineEdit *field, const QString &title) {
        auto *row = new QHBoxLayout;
        row->addWidget(field);
        auto *button = new QPushButton(tr("浏览..."), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, field, title] { browse(field, title); });
        row->addWidget(button);
        return row;
    };
    form->addRow(tr("HTTPS证书："), fileRow(m_certificate, tr("选择证书文件（PEM）")));
    form->addRow(tr("HTTPS私钥："), fileRow(m_key, tr("选择私钥文件（PEM）")));

    layout->addWidget(new QLabel(tr("接口密钥（供报警系统、门禁等调用）："), this));
    m_keys = new QListWidget(this);
    m_keys->setObjectName(QStringLiteral("WebApiKeys"));
    m_keys->setMaximumHeight(90);
    layout->addWidget(m_keys);
    auto *keyRow = new QHBoxLayout;
    m_keyName = new QLineEdit(this);
    m_keyName->setObjectName(QStringLiteral("WebKeyName"));
    m_keyName->setPlaceholderText(tr("名称，例如：门禁"));
    m_keyName->setMaxLength(WebConsoleSettings::MaxKeyNameLength);
    keyRow->addWidget(m_keyName);
    auto *create = new QPushButton(tr("新建密钥"), this);
    create->setObjectName(QStringLiteral("WebCreateKey"));
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this, &WebConsoleDialog::createKey);
    keyRow->addWidget(create);
    auto *revoke = new QPushButton(tr("撤销所选"), this);
    revoke->setObjectName(QStringLiteral("WebRevokeKey"));
    revoke->setAutoDefault(false);
    connect(revoke, &QPushButton::clicked, this, &WebConsoleDialog::revokeKey);
    keyRow->addWidget(revoke);
    layout->addLayout(keyRow);
    m_newKey = new QLineEdit(this);
    m_newKey->setObjectName(QStringLiteral("WebNewKey"));
    m_newKey->setReadOnly(true);
    // The key list shows names alone, so this field is where the user can copy a new key.
    m_newKey->setPlaceholderText(tr("新密钥只在这里显示一次，按“确定”后生效"));
    layout->addWidget(m_newKey);
    showKeys();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &WebConsoleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WebConsoleDialog::reject);
    layout->addWidget(buttons);
}

QLineEdit *WebConsoleDialog::passwordField(const QString &name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

void WebConsoleDialog::browse(QLineEdit *field, const QString &title)
{
    const QString file =
        m_prompter->openFile(title, tr("PEM文件|*.pem;*.crt;*.key|所有文件|*"), QString());
    // An empty result leaves the path already in the field alone.
    if (!file.isEmpty())
        field->setText(file);
}

// Takes a snapshot of the fields. accept() hands it to the worker by value, so the other thread
// never touches a widget.
WebConsoleSetup::Input WebConsoleDialog::input() const
{
    WebConsoleSetup::Input input;
    input.enabled = m_enabled->isChecked();
    input.port = m_port->value();
    input.localNetwork = m_scope->currentIndex() == 1;
    input.adminPassword = m_adminPassword->text();
    input.adminRepeat = m_adminRepeat->text();
    input.viewerOpen = m_viewerOpen->isChecked();
    input.viewerPassword = m_viewerPassword->text();
    input.viewerRepeat = m_viewerRepeat->text();
    // Paths lose blanks at the ends, as left by pasting; passwords above are passed exactly as
    // typed.
    input.certificateFile = m_certificate->text().trimmed();
    input.keyFile = m_key->text().trimmed();
    return input;
}

void WebConsoleDialog::createKey()
{
    QString error;
    // An empty key is the sign of failure, with the reason in error; the typed name then stays for
    // correction. A created key lives in m_setup until accept() writes it, so cancelling drops it.
    const QString key = m_setup.createApiKey(m_keyName->text(), &error);
    if (key.isEmpty()) {
        m_prompter->message(error);
        return;
    }
    m_newKey->setText(key);
    m_newKey->selectAll();
    m_keyName->clear();
    showKeys();
}

void WebConsoleDialog::revokeKey()
{
    // With no row selected nothing happens. The key is revoked by the name shown in the row, and
    // like a new key the change waits for accept() to be written.
    if (QListWidgetItem *item = m_keys->currentItem()) {
        m_setup.revokeApiKey(item->text());
        showKeys();
    }
}

// Rebuilds the list from the working copy, so it includes changes that are not yet written. Call
// it after each change to the keys.
void WebConsoleDialog::showKeys()
{
    m_keys->clear();
    for (const WebConsoleSettings::ApiKey &key : m_setup.settings().apiKeys)
        m_keys->addItem(key.name);
}

void WebConsoleDialog::accept()
{
    const WebConsoleSetup::Input typed = input();
    // The check runs before the hashing, so a mistake in the entries is reported at once and costs
    // no wait.
    if (const QString problem = m_setup.check(typed); !problem.isEmpty()) {
        m_prompter->message(problem);
        return;
    }
    // Hashing takes a good part of a second: on a worker, while the window's
    // event loop (and the schedule clock with it) runs on.
    setEnabled(false);
    QEventLoop waiting;
    // The worker changes a copy, so a failed hash leaves m_setup as it was and the user can try
    // again. Shared pointers let the worker and this method both hold the copy and the result
    // flag.
    auto hashed = std::make_shared<WebConsoleSetup>(m_setup);
    auto ok = std::make_shared<std::atomic_bool>(false);
    QThreadPool::globalInstance()->start([hashed, ok, typed, &waiting] {
        *ok = hashed->apply(typed, &PasswordHash::hash);
        // Posted as an event because the loop belongs to the window thread. If hashing ends before
        // exec() starts, the event waits in the queue, whereas a direct quit() would have no
        // running loop to end. The flag is set first, so it is ready when this event arrives.
        QMetaObject::invokeMethod(&waiting, "quit", Qt::QueuedConnection);
    });
    waiting.exec();
    setEnabled(true);
    // Re-enabled above before the result is looked at, so the dialog can be used again after
    // either message.
    if (!*ok) {
        m_prompter->message(tr("密码无法加密保存（内存不足？），设置没有保存"));
        return;
    }
    // Taken over before the write: if writing fails, the dialog stays open with the new state in
    // m_setup and nothing is announced.
    m_setup = *hashed;
    if (!m_setup.settings().write(*m_settings)) {
        m_prompter->message(tr("设置没有保存：bell.ini无法写入"));
        return;
    }
    // Listeners hear of the settings after they are in the file.
    Q_EMIT saved(m_setup.settings());
    // The base class is named on purpose; a plain accept() would call this override again.
    QDialog::accept();
}
