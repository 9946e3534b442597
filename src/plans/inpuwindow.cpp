#include "inpuwindow.h"

#include "plangrid.h"
#include "recordsaver.h"
#include "timefieldvalidator.h"

#include "common/appstate.h"
#include "common/prompter.h"
#include "playback/belltable.h"
#include "playback/mediainfo.h"
#include "playback/mediaplayer.h"
#include "playback/playdispatcher.h"
#include "playback/playtarget.h"
#include "scheduler/bellscheduler.h"
#include "ui/accessiblenames.h"
#include "ui/songfont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int FileEntry = BellTable::Count;       // "指定文件..."
constexpr int FolderEntry = BellTable::Count + 1; // "指定目录..."

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

} // namespace

QString InpuWindow::editorFilter()
{
    return QStringLiteral(
        "音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|"
        "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.mid;*.midi)|*.mid;*.midi|"
        "Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax|"
        "可执行文件(*.exe;*.com;*.bat)|*.exe;*.com;*.bat");
}

QString InpuWindow::playFilter()
{
    return QStringLiteral(
        "音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi|"
        "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.mid;*.midi)|*.mid;*.midi|"
        "Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax");
}

InpuWindow::InpuWindow(const PlanServices &services, int mode, const QString &plan,
                       const ScheduleRecord &editing, int recordCount, QWidget *parent)
    : QDialog(parent), m_services(services), m_mode(mode), m_plan(plan), m_editing(editing),
      m_recordCount(recordCount)
{
    setObjectName(QStringLiteral("inpu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(440, 330);
    build();

    if (m_services.dialogFilter)
        *m_services.dialogFilter = editorFilter();
    for (int n = 1; n <= BellTable::Count; ++n)
        m_music->addItem(m_services.bells->name(n));
    m_music->addItem(tr("指定文件..."));
    m_music->addItem(tr("指定目录..."));

    if (m_mode == Adding)
        loadAdding();
    else
        loadEditing();
    if (showMediaInfo() == PlayTarget::Program)
        enan(false);
    m_untouched = shownEntry();
    m_startHour->setFocus(); // the keyboard starts at the first field, its text selected
}

// Everything the operator can change, as shown.
QStringList InpuWindow::shownEntry() const
{
    QStringList shown{m_startHour->text(),       m_startMinute->text(),
                      m_startSecond->text(),     QString::number(m_stopOn->isChecked()),
                      m_stopHour->text(),        m_stopMinute->text(),
                      m_stopSecond->text(),      m_music->currentText(),
                      QString::number(getvol()), m_customVolume->text()};
    for (const QCheckBox *day : m_days)
        shown.append(QString::number(day->isChecked()));
    return shown;
}

bool InpuWindow::hasUnsavedEntry() const
{
    return shownEntry() != m_untouched;
}

// Esc is easily pressed by mistake: an entry that would be lost is asked for.
void InpuWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        hasUnsavedEntry() &&
        m_services.context.prompter->message(tr("正在输入的记录尚未保存，确定要放弃吗？"),
                                             QString(),
                                             Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InpuWindow::build()
{
    addLabel(this, tr("播放时间:"), QRect(15, 16, 72, 22));
    m_startHour = addTimeField("t1", QStringLiteral("7"), QRect(90, 15, 28, 24));
    m_startColon1 = addColon("t4", QRect(118, 15, 10, 24));
    m_startMinute = addTimeField("t2", QStringLiteral("00"), QRect(128, 15, 28, 24));
    m_startColon2 = addColon("t5", QRect(156, 15, 10, 24));
    m_startSecond = addTimeField("t3", QStringLiteral("00"), QRect(166, 15, 28, 24));
    m_startSpin = addSpin("vs1", QRect(197, 11, 17, 32));

    m_stopOn = new QCheckBox(tr("需定时停止"), this);
    m_stopOn->setObjectName(QStringLiteral("Check8"));
    m_stopOn->setToolTip(tr("选择是否需要停止时间"));
    m_stopOn->setGeometry(250, 16, 120, 22);
    connect(m_stopOn, &QCheckBox::clicked, this, &InpuWindow::setStopOn);

    addLabel(this, tr("停止时间:"), QRect(15, 52, 72, 22));
    m_stopHour = addTimeField("T6", QStringLiteral("00"), QRect(90, 51, 28, 24));
    m_stopColon1 = addColon("T9", QRect(118, 51, 10, 24));
    m_stopMinute = addTimeField("T7", QStringLiteral("00"), QRect(128, 51, 28, 24));
    m_stopColon2 = addColon("T10", QRect(156, 51, 10, 24));
    m_stopSecond = addTimeField("T8", QStringLiteral("00"), QRect(166, 51, 28, 24));
    m_stopSpin = addSpin("VS2", QRect(197, 47, 17, 32));
    setStopFields(false);

    addLabel(this, tr("播放音乐:"), QRect(15, 92, 72, 22));
    m_music = new QComboBox(this);
    m_music->setObjectName(QStringLiteral("Combb1"));
    m_music->setEditable(true);
    m_music->setInsertPolicy(QComboBox::NoInsert);
    m_music->setToolTip(tr("铃声"));
    m_music->setGeometry(90, 89, 210, 26);
    m_music->setMaxVisibleItems(12);
    connect(m_music, &QComboBox::activated, this, &InpuWindow::chooseMusic);
    // Choosing a picker entry shows its caption first: what the field held
    // before is kept for a cancelled picker.
    connect(m_music, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_music->findText(text) < FileEntry || text.isEmpty())
            m_typedMusic = text;
    });
    m_listen = new QPushButton(tr("试听"), this);
    m_listen->setObjectName(QStringLiteral("Command3"));
    m_listen->setGeometry(308, 88, 56, 28);
    connect(m_listen, &QPushButton::clicked, this, &InpuWindow::listen);
    m_stopListen = new QPushButton(tr("停止"), this);
    m_stopListen->setObjectName(QStringLiteral("Command4"));
    m_stopListen->setGeometry(370, 88, 56, 28);
    connect(m_stopListen, &QPushButton::clicked, this, &InpuWindow::stopListening);

    addLabel(this, tr("铃声音量:"), QRect(15, 130, 72, 22));
    m_volumeGroup = new QButtonGroup(this);
    const auto addOption = [this](const char *name, const QString &text, const QRect &rect) {
        auto *option = new QRadioButton(text, this);
        option->setObjectName(QLatin1String(name));
        option->setGeometry(rect);
        m_volumeGroup->addButton(option);
        return option;
    };
    m_high = addOption("Option1", tr("高(100%)"), QRect(90, 129, 100, 24));
    m_middle = addOption("Option2", tr("中(80%)"), QRect(195, 129, 95, 24));
    m_low = addOption("Option3", tr("低(60%)"), QRect(295, 129, 95, 24));
    m_custom = addOption("Option4", tr("自定义:        %"), QRect(90, 157, 160, 24));
    // The volume box sits in the blanks of the custom option's caption.
    const QFontMetrics metrics(m_custom->font());
    const int textLeft = m_custom->x() + m_custom->sizeHint().width() -
                         metrics.horizontalAdvance(m_custom->text()) - 2;
    const int boxLeft = textLeft + metrics.horizontalAdvance(tr("自定义:")) + 2;
    const int boxWidth = metrics.horizontalAdvance(QStringLiteral("        ")) - 4;
    m_customVolume = new QLineEdit(QStringLiteral("100"), this);
    m_customVolume->setObjectName(QStringLiteral("Text1"));
    m_customVolume->setMaxLength(3);
    m_customVolume->setAlignment(Qt::AlignRight);
    m_customVolume->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_customVolume));
    m_customVolume->setGeometry(boxLeft, 157, std::max(boxWidth, 30), 24);
    m_customVolume->installEventFilter(this);
    m_customSpin = new QScrollBar(Qt::Vertical, this);
    m_customSpin->setObjectName(QStringLiteral("VScroll1"));
    m_customSpin->setRange(0, 100); // shows 100 - volume: the upper arrow raises it
    m_customSpin->setValue(0);
    m_customSpin->setGeometry(textLeft + metrics.horizontalAdvance(m_custom->text()) + 8, 153, 17,
                              32);
    connect(m_customSpin, &QScrollBar::valueChanged, this,
            [this](int value) { m_customVolume->setText(QString::number(100 - value)); });
    connect(m_customVolume, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool number = false;
        const int value = text.toInt(&number);
        if (number && value >= 0 && value <= 100) {
            const QSignalBlocker blocker(m_customSpin);
            m_customSpin->setValue(100 - value);
        }
    });
    connect(m_volumeGroup, &QButtonGroup::buttonToggled, this, [this] {
        const bool custom = m_custom->isChecked();
        m_customVolume->setEnabled(custom);
        m_customSpin->setEnabled(custom);
    });

    addLabel(this, tr("播放日期:"), QRect(15, 198, 72, 22));
    addLabel(this, tr("星期："), QRect(40, 222, 50, 22));
    addLabel(this, tr("状态："), QRect(40, 248, 50, 22));
    const QStringList dayNames{tr("一"), tr("二"), tr("三"), tr("四"),
                               tr("五"), tr("六"), tr("日")};
    for (int i = 0; i < 7; ++i) {
        addLabel(this, dayNames.at(i), QRect(96 + i * 44, 222, 20, 22));
        auto *day = new QCheckBox(this);
        day->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        day->setGeometry(94 + i * 44, 248, 22, 22);
        m_days.append(day);
    }

    m_added = addLabel(this, QString(), QRect(15, 288, 180, 22));
    m_added->setObjectName(QStringLiteral("Label6"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(248, 284, 82, 30);
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &InpuWindow::save);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setGeometry(342, 284, 82, 30);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_listen->setAutoDefault(false);
    m_stopListen->setAutoDefault(false);
    nameControls();
}

void InpuWindow::nameControls()
{
    using AccessibleNames::name;
    const QString start = tr("播放时间：");
    const QString stop = tr("停止时间：");
    name(m_startHour, start + tr("时"));
    name(m_startMinute, start + tr("分"));
    name(m_startSecond, start + tr("秒"));
    name(m_startSpin, start + tr("增减"));
    name(m_stopHour, stop + tr("时"));
    name(m_stopMinute, stop + tr("分"));
    name(m_stopSecond, stop + tr("秒"));
    name(m_stopSpin, stop + tr("增减"));
    for (QLineEdit *colon : {m_startColon1, m_startColon2, m_stopColon1, m_stopColon2})
        name(colon, QStringLiteral(":"));
    name(m_music, tr("播放音乐"));
    name(m_customVolume, tr("自定义音量"));
    name(m_customSpin, tr("自定义音量增减"));
    const QStringList days{tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"),
                           tr("星期五"), tr("星期六"), tr("星期日")};
    for (int i = 0; i < m_days.size(); ++i)
        name(m_days.at(i), days.at(i));
    name(m_added, tr("已增记录"));
}

QLineEdit *InpuWindow::addTimeField(const char *name, const QString &text, const QRect &rect)
{
    auto *field = new QLineEdit(text, this);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(2);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SongFont::apply(field, 10.5);
    field->setGeometry(rect);
    field->setValidator(
        new TimeFieldValidator(qstrcmp(name, "t1") == 0 || qstrcmp(name, "T6") == 0, field));
    field->installEventFilter(this);
    return field;
}

QLineEdit *InpuWindow::addColon(const char *name, const QRect &rect)
{
    auto *colon = new QLineEdit(QStringLiteral(":"), this);
    colon->setObjectName(QLatin1String(name));
    colon->setFrame(false);
    colon->setReadOnly(true);
    colon->setAlignment(Qt::AlignCenter);
    colon->setStyleSheet(QStringLiteral("background: transparent;"));
    colon->setGeometry(rect);
    // Tab passes over the colons; a click still lands in the field before.
    colon->setFocusPolicy(Qt::ClickFocus);
    colon->installEventFilter(this);
    return colon;
}

// Spin arrows rest at 2: the upper arrow moves them to 1 (one step up), the
// lower to 3 (one step down), and every step puts them back.
QScrollBar *InpuWindow::addSpin(const char *name, const QRect &rect)
{
    auto *spin = new QScrollBar(Qt::Vertical, this);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, 3);
    spin->setPageStep(1);
    spin->setValue(2);
    spin->setGeometry(rect);
    const bool start = qstrcmp(name, "vs1") == 0;
    connect(spin, &QScrollBar::valueChanged, this, [this, spin, start](int value) {
        if (value == 2)
            return;
        if (start)
            stepStart(value == 1);
        else
            stepStop(value == 1);
        const QSignalBlocker blocker(spin);
        spin->setValue(2);
    });
    return spin;
}

void InpuWindow::loadAdding()
{
    setWindowTitle(tr("新增记录"));
    m_addcount = 0;
    m_added->setText(tr("已增0条记录。"));
    m_added->show();
    m_ok->setText(tr("加入"));
    m_cancel->setText(tr("取消"));
    chooseMusic(0);
    m_keepvol = 100;
    enan(true);
    for (int i = 0; i < 7; ++i)
        m_days.at(i)->setChecked(i < 5);
}

void InpuWindow::loadEditing()
{
    setWindowTitle(tr("编辑记录"));
    m_ok->setText(tr("确定"));
    m_cancel->setText(tr("取消"));
    m_added->hide();
    // As the plan grid shows the record: a bell by its display name.
    const QStringList cells = PlanGrid::row(0, m_editing, *m_services.bells);
    const auto cell = [&cells](int column) { return cells.value(column); };
    const TimeFields::Time start = TimeFields::split(cell(PlanGrid::Time));
    m_startHour->setText(start.hour);
    m_startMinute->setText(start.minute);
    m_startSecond->setText(start.second);
    m_music->setEditText(cell(PlanGrid::Music));
    const QString stop = cell(PlanGrid::StopTime);
    if (stop.isEmpty()) {
        setStopFields(false);
        m_stopOn->setChecked(false);
    } else {
        setStopFields(true);
        m_stopOn->setChecked(true);
        const TimeFields::Time stopTime = TimeFields::split(stop);
        m_stopHour->setText(stopTime.hour);
        m_stopMinute->setText(stopTime.minute);
        m_stopSecond->setText(stopTime.second);
    }
    m_keepvol = cell(PlanGrid::Volume).toInt();
    chooseVolume(m_keepvol);
    for (int i = 0; i < 7; ++i)
        m_days.at(i)->setChecked(cell(PlanGrid::Monday + i) == ScheduleRecord::yes());
}

int InpuWindow::getvol() const
{
    if (m_high->isChecked())
        return 100;
    if (m_middle->isChecked())
        return 80;
    if (m_low->isChecked())
        return 60;
    if (m_custom->isChecked())
        return m_customVolume->text().toInt();
    return 0;
}

void InpuWindow::enan(bool on)
{
    if (!on)
        m_keepvol = getvol();
    setStopFields(false);
    m_stopOn->setChecked(false);
    m_stopOn->setEnabled(on);
    for (QAbstractButton *option : m_volumeGroup->buttons())
        option->setEnabled(on);
    if (!on) {
        clearVolumeOptions();
        m_customVolume->setEnabled(false);
        m_customSpin->setEnabled(false);
        return;
    }
    if (m_keepvol == 0) {
        m_high->setChecked(true);
        m_customVolume->setText(QStringLiteral("100"));
    } else {
        chooseVolume(m_keepvol);
    }
}

// 100, 80 and 60 have their own options; any other percent is custom.
void InpuWindow::chooseVolume(int percent)
{
    switch (percent) {
    case 100:
        m_high->setChecked(true);
        break;
    case 80:
        m_middle->setChecked(true);
        break;
    case 60:
        m_low->setChecked(true);
        break;
    default:
        m_custom->setChecked(true);
        m_customVolume->setText(QString::number(percent));
        break;
    }
}

void InpuWindow::clearVolumeOptions()
{
    m_volumeGroup->setExclusive(false);
    for (QAbstractButton *option : m_volumeGroup->buttons())
        option->setChecked(false);
    m_volumeGroup->setExclusive(true);
}

void InpuWindow::setStopFields(bool enabled)
{
    for (QWidget *control :
         {static_cast<QWidget *>(m_stopHour), static_cast<QWidget *>(m_stopMinute),
          static_cast<QWidget *>(m_stopSecond), static_cast<QWidget *>(m_stopColon1),
          static_cast<QWidget *>(m_stopColon2), static_cast<QWidget *>(m_stopSpin)})
        control->setEnabled(enabled);
}

void InpuWindow::setStopOn(bool on)
{
    m_stopOn->setChecked(on);
    setStopFields(on);
    if (!on)
        return;
    m_stopHour->setText(m_startHour->text());
    m_stopMinute->setText(m_startMinute->text());
    m_stopSecond->setText(m_startSecond->text());
}

void InpuWindow::chooseMusic(int index)
{
    Prompter *prompter = m_services.context.prompter;
    if (index >= 0 && index < FileEntry) {
        m_music->setCurrentIndex(index);
        m_music->setEditText(m_music->itemText(index));
    } else if (index == FileEntry) {
        const QString filter = m_services.dialogFilter ? *m_services.dialogFilter : editorFilter();
        const QString file = prompter->openFile(QString(), filter, pickerFolder());
        m_music->setEditText(file);
        if (!file.isEmpty())
            rememberFolder(QFileInfo(file).absolutePath());
    } else if (index == FolderEntry) {
        QString folder = prompter->browseFolder(tr("选择目录..."), pickerFolder());
        if (folder.isEmpty()) {
            m_music->setEditText(m_typedMusic); // cancelled: the field keeps what it held
        } else {
            rememberFolder(folder);
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            m_music->setEditText(folder);
        }
    }
    const int kind = showMediaInfo();
    if (kind == PlayTarget::Program)
        enan(false);
    else if (kind != PlayTarget::Missing && !m_stopOn->isEnabled())
        enan(true);
}

QString InpuWindow::pickerFolder() const
{
    if (m_services.lastFolder && !m_services.lastFolder->isEmpty())
        return *m_services.lastFolder;
    return m_services.dialogFolder;
}

void InpuWindow::rememberFolder(const QString &folder)
{
    if (m_services.lastFolder)
        *m_services.lastFolder = folder;
}

// What the music text names, as the combo's tooltip; its kind (Missing
// without a measuring player).
int InpuWindow::showMediaInfo()
{
    const BellContext &context = m_services.context;
    if (!context.measuringPlayer)
        return PlayTarget::Missing;
    const MediaInfo info = mediainfo(m_music->currentText(), *context.settings, *m_services.bells,
                                     *context.measuringPlayer);
    m_music->setToolTip(info.fileLine + QStringLiteral("  ") + info.lengthLine);
    return info.kind;
}

void InpuWindow::stepStart(bool up)
{
    TimeFields::Time time{m_startHour->text(), m_startMinute->text(), m_startSecond->text()};
    TimeFields::step(time, m_startfield, up);
    m_startHour->setText(time.hour);
    m_startMinute->setText(time.minute);
    m_startSecond->setText(time.second);
}

void InpuWindow::stepStop(bool up)
{
    TimeFields::Time time{m_stopHour->text(), m_stopMinute->text(), m_stopSecond->text()};
    TimeFields::step(time, m_stopfield, up);
    m_stopHour->setText(time.hour);
    m_stopMinute->setText(time.minute);
    m_stopSecond->setText(time.second);
}

// A bell plays its own file here, whatever its allow-in-plan tick says.
void InpuWindow::listen()
{
    QString target =
        PlayTarget::tobellkey(m_music->currentText().trimmed(), *m_services.context.settings);
    if (const int bell = BellTable::number(target))
        target = m_services.bells->path(bell);
    if (m_services.scheduler)
        m_services.scheduler->dispatcher()->playitem(target, QString(), PlayDispatcher::NotAnItem,
                                                     getvol());
}

void InpuWindow::stopListening()
{
    MediaPlayer *player = m_services.context.player;
    if (player && player->playState() == MediaPlayer::Playing)
        player->stop();
}

RecordEntry InpuWindow::entry() const
{
    RecordEntry entry;
    entry.start = {m_startHour->text(), m_startMinute->text(), m_startSecond->text()};
    entry.stopOn = m_stopOn->isChecked() && m_stopHour->isEnabled();
    entry.stop = {m_stopHour->text(), m_stopMinute->text(), m_stopSecond->text()};
    entry.music = m_music->currentText();
    entry.customVolume = m_customVolume->text();
    entry.customVolumeChosen = m_custom->isChecked();
    entry.volume = getvol();
    for (int i = 0; i < 7; ++i)
        entry.days[i] = m_days.at(i)->isChecked();
    entry.plan = m_plan.trimmed();
    return entry;
}

void InpuWindow::save()
{
    RecordSaver saver(m_services.context);
    const RecordEntry record = entry();
    if (m_mode == Adding) {
        if (!saver.add(record, m_recordCount))
            return;
        ++m_recordCount;
        Q_EMIT recordAdded(saver.saved(), m_music->currentText().trimmed());
        rebuildToday(); // a record for later today rings today, the editor still open
        ++m_addcount;
        m_added->setText(tr("已增%1条记录。").arg(m_addcount));
        if (m_stopOn->isChecked()) // the next record starts without a stop time
            setStopOn(false);
        m_untouched = shownEntry();
        return;
    }
    if (!saver.edit(record, m_editing))
        return;
    m_editing = saver.saved();
    Q_EMIT recordEdited(m_editing, m_music->currentText().trimmed());
    accept();
}

void InpuWindow::rebuildToday()
{
    if (m_services.scheduler)
        m_services.scheduler->recordsChanged(m_plan.trimmed());
}

void InpuWindow::done(int result)
{
    if (m_services.dialogFilter)
        *m_services.dialogFilter = playFilter();
    rebuildToday();
    QDialog::done(result);
}

bool InpuWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QList<QLineEdit *> startFields{m_startHour, m_startMinute, m_startSecond};
    const QList<QLineEdit *> stopFields{m_stopHour, m_stopMinute, m_stopSecond};
    auto *field = qobject_cast<QLineEdit *>(watched);
    const int startIndex = int(startFields.indexOf(field));
    const int stopIndex = int(stopFields.indexOf(field));

    if (event->type() == QEvent::FocusIn) {
        // The colon boxes pass the focus to the field before them.
        if (field == m_startColon1 || field == m_startColon2 || field == m_stopColon1 ||
            field == m_stopColon2) {
            QLineEdit *before = field == m_startColon1   ? m_startHour
                                : field == m_startColon2 ? m_startMinute
                                : field == m_stopColon1  ? m_stopHour
                                                         : m_stopMinute;
            QTimer::singleShot(0, before, [before] { before->setFocus(); });
            return false;
        }
        if (startIndex >= 0)
            m_startfield = startIndex + 1;
        if (stopIndex >= 0)
            m_stopfield = stopIndex + 1;
        if (startIndex >= 0 || stopIndex >= 0)
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress || !field)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Backspace)
        return false;
    // The arrow keys do what the spin arrows beside the field do, for the keyboard alone.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const bool up = key->key() == Qt::Key_Up;
        if (startIndex >= 0)
            stepStart(up);
        else if (stopIndex >= 0)
            stepStop(up);
        else if (field == m_customVolume && m_customSpin->isEnabled())
            m_customSpin->setValue(m_customSpin->value() + (up ? -1 : 1));
        else
            return false;
        return true;
    }
    // Shortcuts (Ctrl+V, Shift+Insert...) are the field's own: their result is
    // held to the digit rule by the field's validator.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false; // moving the caret, Tab
    if (field == m_customVolume)
        return !text.at(0).isDigit() || text.at(0).unicode() > '9';
    if (startIndex < 0 && stopIndex < 0)
        return false;
    const bool hour = field == m_startHour || field == m_stopHour;
    return !TimeFields::acceptsKey(field->text(), field->cursorPosition(),
                                   int(field->selectedText().size()), text.at(0), hour);
}
