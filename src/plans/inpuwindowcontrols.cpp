/*
 * Places the dialog's widgets at fixed pixel positions, from top to bottom, and connects their
 * signals. The order of creation is also the order in which Tab visits them. The start and stop
 * spins only report single steps, while m_customSpin and m_customVolume mirror one value and
 * update each other. Zone boxes, if there are any, push the bottom row and the window's edge down
 * by the height addZoneTicks() returns. nameControls() has to run last, since it reaches for the
 * finished controls.
 */
#include "inpuwindow.h"

#include "timefieldvalidator.h"

#include "playback/belltable.h"
#include "settings/zonetable.h"
#include "ui/accessiblenames.h"
#include "ui/songfont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

// The record editor's controls: their places, names and the accessible names
// a screen reader gives them. What they do is in inpuwindow.cpp.

namespace {

QLabel *addLabel(QWidget *parent, const QString &text, const QRect &rect)
{
    // The parent owns the label, so callers may drop the pointer.
    auto *label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

} // namespace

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
    // Connected to clicked, which setChecked() does not emit. loadEditing() and enan() can
    // therefore set the tick without setStopOn() copying the start time over the stop time.
    connect(m_stopOn, &QCheckBox::clicked, this, &InpuWindow::setStopOn);

    addLabel(this, tr("停止时间:"), QRect(15, 52, 72, 22));
    m_stopHour = addTimeField("T6", QStringLiteral("00"), QRect(90, 51, 28, 24));
    m_stopColon1 = addColon("T9", QRect(118, 51, 10, 24));
    m_stopMinute = addTimeField("T7", QStringLiteral("00"), QRect(128, 51, 28, 24));
    m_stopColon2 = addColon("T10", QRect(156, 51, 10, 24));
    m_stopSecond = addTimeField("T8", QStringLiteral("00"), QRect(166, 51, 28, 24));
    m_stopSpin = addSpin("VS2", QRect(197, 47, 17, 32));
    // Touches all six stop controls, so it cannot come before the last of them exists.
    setStopFields(false);

    addLabel(this, tr("播放音乐:"), QRect(15, 92, 72, 22));
    m_music = new QComboBox(this);
    m_music->setObjectName(QStringLiteral("Combb1"));
    m_music->setEditable(true);
    // chooseMusic() tells the entries apart by their index, so Enter must not turn typed text into
    // a new one.
    m_music->setInsertPolicy(QComboBox::NoInsert);
    m_music->setToolTip(tr("铃声"));
    m_music->setGeometry(90, 89, 210, 26);
    m_music->setMaxVisibleItems(12);
    // activated comes from the operator's choice alone, so setCurrentIndex() in chooseMusic() does
    // not call it again. It also comes when the same entry is chosen twice, which lets a picker be
    // reopened.
    connect(m_music, &QComboBox::activated, this, &InpuWindow::chooseMusic);
    // Choosing a picker entry shows its caption first: what the field held
    // before is kept for a cancelled picker.
    connect(m_music, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // A bell is found below FileEntry and typed text gives -1, so both are kept; the captions
        // of the two picker entries are found at FileEntry or later and are not.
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
    // Finds where the caption begins by counting back from the right end of the size hint, as the
    // width of the round button depends on the style. With x 90, a hint of 120 and a caption of 96
    // this is 90 + 120 - 96 - 2 = 112.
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
    // 30 pixels is the least width: with blanks 3 pixels wide, 8 * 3 - 4 = 20 would be too narrow
    // for three digits.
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
        // An empty box or a number above 100 leaves the spin where it was.
        if (number && value >= 0 && value <= 100) {
            // Without the blocker the spin would write its own number back while the operator
            // types: 05 would move it to 95 and the box would turn into 5.
            const QSignalBlocker blocker(m_customSpin);
            m_customSpin->setValue(100 - value);
        }
    });
    // Comes both for the option going off and for the one coming on, so the handler asks m_custom
    // itself instead of looking at the button reported.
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
    // Index 0 is Monday and 6 is Sunday. loadEditing() and entry() rely on this order in m_days.
    // The columns are 44 pixels apart, which puts Sunday's label at 96 + 6 * 44 = 360.
    for (int i = 0; i < 7; ++i) {
        addLabel(this, dayNames.at(i), QRect(96 + i * 44, 222, 20, 22));
        auto *day = new QCheckBox(this);
        day->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        day->setGeometry(94 + i * 44, 248, 22, 22);
        m_days.append(day);
    }

    // 0 without zones. One row of zones gives 34, which moves the buttons from 284 to 318 and
    // makes the window 364 high instead of 330.
    const int below = addZoneTicks(282);
    m_added = addLabel(this, QString(), QRect(15, 288 + below, 180, 22));
    m_added->setObjectName(QStringLiteral("Label6"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(248, 284 + below, 82, 30);
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &InpuWindow::save);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setGeometry(342, 284 + below, 82, 30);
    setFixedSize(440, 330 + below);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog would press an auto-default button when Enter is typed in a field, so it is off
    // for all four buttons, not just the two below.
    m_listen->setAutoDefault(false);
    m_stopListen->setAutoDefault(false);
    nameControls();
}

// A tick box per zone of the school, in rows from top; none for a school
// without zones. The height the rows take.
int InpuWindow::addZoneTicks(int top)
{
    m_zoneNames.clear();
    for (const Zone &zone : ZoneTable::read(*m_services.context.settings).configured())
        m_zoneNames << zone.name;
    if (m_zoneNames.isEmpty())
        return 0;
    auto *label = addLabel(this, tr("区域："), QRect(15, top, 72, 22));
    int x = 90;
    int y = top;
    for (int i = 0; i < m_zoneNames.size(); ++i) {
        auto *tick = new QCheckBox(m_zoneNames.at(i), this);
        tick->setObjectName(QStringLiteral("zone%1").arg(i + 1));
        const int width = tick->sizeHint().width() + 8;
        // The second condition keeps a box that is too wide by itself from leaving an empty row
        // behind. With boxes 100 wide, three fit at 90, 190 and 290; the fourth would end at 490
        // and starts the next row.
        if (x + width > 430 && x > 90) {
            x = 90;
            y += 26;
        }
        tick->setGeometry(x, y, width, 22);
        x += width;
        AccessibleNames::name(tick, label->text() + m_zoneNames.at(i));
        m_zoneTicks.append(tick);
    }
    // y stands at the last row: one row gives 34, two rows give 26 + 34 = 60.
    return y - top + 34;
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
    // The colons are line edits too and can take the focus by a click, so they get a name as well.
    for (QLineEdit *colon : {m_startColon1, m_startColon2, m_stopColon1, m_stopColon2})
        name(colon, QStringLiteral(":"));
    name(m_music, tr("播放音乐"));
    name(m_customVolume, tr("自定义音量"));
    name(m_customSpin, tr("自定义音量增减"));
    const QStringList days{tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"),
                           tr("星期五"), tr("星期六"), tr("星期日")};
    // Both lists run from Monday to Sunday; a change of order in one must be made in the other.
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
    // The object name decides which rule applies: "t1" and "T6" are the hours. Renaming either
    // would give it the rule for minutes and seconds.
    field->setValidator(
        new TimeFieldValidator(qstrcmp(name, "t1") == 0 || qstrcmp(name, "T6") == 0, field));
    // eventFilter() needs this to note the focused field and to handle its arrow keys.
    field->installEventFilter(this);
    return field;
}

QLineEdit *InpuWindow::addColon(const char *name, const QRect &rect)
{
    // A line edit instead of a label, so that a click gives it a focus event to act on.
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
    // Together with the range this makes a click beside the slider count as one step, like a click
    // on an arrow.
    spin->setPageStep(1);
    spin->setValue(2);
    spin->setGeometry(rect);
    // Any name other than "vs1" steps the stop time.
    const bool start = qstrcmp(name, "vs1") == 0;
    connect(spin, &QScrollBar::valueChanged, this, [this, spin, start](int value) {
        if (value == 2)
            return;
        if (start)
            stepStart(value == 1);
        else
            stepStop(value == 1);
        const QSignalBlocker blocker(spin);
        // Left at 1, the spin could go no higher and the next click on the upper arrow would send
        // no signal.
        spin->setValue(2);
    });
    return spin;
}
