/*
 * Runs a dialog that fills in one schedule record and stores it. The constructor builds the
 * controls, loads them for adding or editing and keeps a snapshot of the fields, against which
 * later changes are noticed. Choosing music decides through showMediaInfo() and enan() whether
 * stop time and volume apply, with m_keepvol carrying the volume over while they are off. save()
 * turns the fields into a RecordEntry and hands it to RecordSaver, while eventFilter() screens
 * keys and notes which time field the spin arrows act on. Closing goes through done(), which swaps
 * the shared file filter back.
 */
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

QString InpuWindow::editorFilter()
{
    // Captions and patterns alternate, separated by "|". Beyond playFilter(), this one offers
    // programs and counts playlists among the playable music.
    return tr("音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|"
              "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.mid;*.midi)|*.mid;*.midi|"
              "Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax|"
              "可执行文件(*.exe;*.com;*.bat)|*.exe;*.com;*.bat");
}

QString InpuWindow::playFilter()
{
    return tr("音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi|"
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
    // Creates the controls used below, and replaces the fixed size just set with one that has room
    // for the zone rows, so it must come after it.
    build();

    // The filter is shared with the caller through a pointer; done() sets it to playFilter() when
    // the editor closes.
    if (m_services.dialogFilter)
        *m_services.dialogFilter = editorFilter();
    // Bell n lands at index n - 1, which puts the two picker entries at FileEntry and FolderEntry,
    // where chooseMusic() expects them.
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
    // Taken after enan(false), which clears the stop tick and the volume options; an earlier
    // snapshot could make an untouched program record look changed.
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
    // The texts are compared, so a change typed and then undone counts as none, but 7 turned into
    // 07 counts as a change.
    return shownEntry() != m_untouched;
}

// Esc is easily pressed by mistake: an entry that would be lost is asked for.
void InpuWindow::keyPressEvent(QKeyEvent *event)
{
    // The question comes last in the condition, so it appears only when there is something to
    // lose. Any answer but Yes accepts the event here, and QDialog never sees the Esc that would
    // close it.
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

void InpuWindow::loadAdding()
{
    setWindowTitle(tr("新增记录"));
    m_addcount = 0;
    m_added->setText(tr("已增0条记录。"));
    m_added->show();
    m_ok->setText(tr("加入"));
    m_cancel->setText(tr("取消"));
    chooseMusic(0);
    // Must stand between the two calls: chooseMusic() may overwrite m_keepvol through enan(false),
    // and enan(true) picks the volume option from it, here m_high.
    m_keepvol = 100;
    enan(true);
    // Indexes 0 to 4 are Monday to Friday.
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
    // value() gives an empty text for a column the row does not have, where at() would fail.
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
    // A cell with "80" checks m_middle and "75" goes to the custom box; a text that is no number
    // becomes 0, which is custom as well.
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
    // An empty custom box also gives 0, so a result of 0 does not prove that no option is chosen.
    if (m_custom->isChecked())
        return m_customVolume->text().toInt();
    return 0;
}

void InpuWindow::enan(bool on)
{
    // Read before the options are cleared below, so that a later enan(true) can bring the volume
    // back.
    if (!on)
        m_keepvol = getvol();
    // The stop time is switched off in both directions: after enan(true) the operator has to tick
    // it again.
    setStopFields(false);
    m_stopOn->setChecked(false);
    m_stopOn->setEnabled(on);
    for (QAbstractButton *option : m_volumeGroup->buttons())
        option->setEnabled(on);
    if (!on) {
        clearVolumeOptions();
        // Done by hand as well, because the buttonToggled handler runs only when an option really
        // changes state.
        m_customVolume->setEnabled(false);
        m_customSpin->setEnabled(false);
        return;
    }
    // 0 means there is no volume to bring back, as when the controls were switched off with no
    // option checked; full volume is taken then.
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
        // The changed text moves m_customSpin along: 75 puts it at 25.
        m_customVolume->setText(QString::number(percent));
        break;
    }
}

void InpuWindow::clearVolumeOptions()
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all are cleared.
    m_volumeGroup->setExclusive(false);
    for (QAbstractButton *option : m_volumeGroup->buttons())
        option->setChecked(false);
    m_volumeGroup->setExclusive(true);
}

void InpuWindow::setStopFields(bool enabled)
{
    // The casts give the braced list a single element type, as it mixes line edits with a scroll
    // bar.
    for (QWidget *control :
         {static_cast<QWidget *>(m_stopHour), static_cast<QWidget *>(m_stopMinute),
          static_cast<QWidget *>(m_stopSecond), static_cast<QWidget *>(m_stopColon1),
          static_cast<QWidget *>(m_stopColon2), static_cast<QWidget *>(m_stopSpin)})
        control->setEnabled(enabled);
}

void InpuWindow::setStopOn(bool on)
{
    // A click has already set the tick, but save() calls this directly and needs it set here.
    m_stopOn->setChecked(on);
    setStopFields(on);
    if (!on)
        return;
    // The stop time starts out equal to the start time, so the operator only has to move it on
    // from there.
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
        // Until a folder is picked the field shows the entry's caption, which is why a cancelled
        // picker has to restore the text from m_typedMusic.
        QString folder = prompter->browseFolder(tr("选择目录..."), pickerFolder());
        if (folder.isEmpty()) {
            m_music->setEditText(m_typedMusic); // cancelled: the field keeps what it held
        } else {
            rememberFolder(folder);
            // "/music/bells" becomes "/music/bells/", while a path that already ends in either
            // kind of slash stays as it is. The folder was remembered above without the added
            // slash.
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            m_music->setEditText(folder);
        }
    }
    const int kind = showMediaInfo();
    // Switching on happens only when the controls are off, because enan(true) would otherwise wipe
    // a stop time already entered. Missing music changes nothing either way.
    if (kind == PlayTarget::Program)
        enan(false);
    else if (kind != PlayTarget::Missing && !m_stopOn->isEnabled())
        enan(true);
}

QString InpuWindow::pickerFolder() const
{
    // lastFolder is optional and may still be empty; in both cases the fixed dialogFolder is used.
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
    // With Missing as the answer, chooseMusic() leaves the stop and volume controls in the state
    // they have.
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
    // m_startfield is 1 for the hour, 2 for the minute and 3 for the second, as eventFilter() last
    // noted it. It outlives the focus, so the arrows know their field even when the focus is
    // elsewhere.
    TimeFields::step(time, m_startfield, up);
    m_startHour->setText(time.hour);
    m_startMinute->setText(time.minute);
    m_startSecond->setText(time.second);
}

void InpuWindow::stepStop(bool up)
{
    TimeFields::Time time{m_stopHour->text(), m_stopMinute->text(), m_stopSecond->text()};
    // m_stopfield starts at 2, so the arrows step the minute until a stop field has had the focus.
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
    // number() gives 0 for a text that is no bell; it is then played as the path it holds.
    if (const int bell = BellTable::number(target))
        target = m_services.bells->path(bell);
    if (m_services.scheduler)
        m_services.scheduler->dispatcher()->playitem(target, QString(), PlayDispatcher::NotAnItem,
                                                     getvol());
}

void InpuWindow::stopListening()
{
    MediaPlayer *player = m_services.context.player;
    // Stops whatever this player is playing, not only a sound begun by listen().
    if (player && player->playState() == MediaPlayer::Playing)
        player->stop();
}

RecordEntry InpuWindow::entry() const
{
    RecordEntry entry;
    entry.start = {m_startHour->text(), m_startMinute->text(), m_startSecond->text()};
    // stop is filled in either way; only stopOn tells whether it counts. A program has both the
    // tick and the fields off.
    entry.stopOn = m_stopOn->isChecked() && m_stopHour->isEnabled();
    entry.stop = {m_stopHour->text(), m_stopMinute->text(), m_stopSecond->text()};
    entry.music = m_music->currentText();
    entry.customVolume = m_customVolume->text();
    // The custom box may hold an old number while another option is chosen: with m_high checked
    // and 75 in the box, volume is 100 and this is false.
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
        // A record that is not stored leaves the editor open with its fields untouched and the
        // counts unchanged.
        if (!saver.add(record, m_recordCount))
            return;
        // The next add() has to be told of the record just stored: after 12 records the first call
        // gets 12, the second 13.
        ++m_recordCount;
        Q_EMIT recordAdded(saver.saved(), m_music->currentText().trimmed());
        rebuildToday(); // a record for later today rings today, the editor still open
        ++m_addcount;
        m_added->setText(tr("已增%1条记录。").arg(m_addcount));
        if (m_stopOn->isChecked()) // the next record starts without a stop time
            setStopOn(false);
        // Taken after the stop time is switched off, so that this reset does not count as an
        // unsaved entry.
        m_untouched = shownEntry();
        return;
    }
    if (!saver.edit(record, m_editing))
        return;
    // Updated before the signal, which passes on the record as stored. Today's schedule is not
    // rebuilt here because accept() leads to done(), which does it.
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
    // accept(), reject() and the window's close button all end in done(), so the filter is set
    // back and today is rebuilt however the editor closes, also after a cancel.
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
    // -1 when the event belongs to another control, which the tests below rely on.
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
            // Waits until the running focus change is over before moving the focus on. Naming the
            // field as context drops the call if the field is deleted first.
            QTimer::singleShot(0, before, [before] { before->setFocus(); });
            return false;
        }
        if (startIndex >= 0)
            m_startfield = startIndex + 1;
        if (stopIndex >= 0)
            m_stopfield = stopIndex + 1;
        // Deferred, because the mouse press that gave the focus would still place the caret and
        // undo the selection.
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
        // The custom spin runs opposite to the volume, hence -1 for up: at volume 75 it stands at
        // 25, goes to 24, and the box shows 76.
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
    // Returning true swallows the key. isDigit() also accepts digits of other scripts, such as the
    // full-width "３", and the comparison with '9' shuts those out.
    if (field == m_customVolume)
        return !text.at(0).isDigit() || text.at(0).unicode() > '9';
    if (startIndex < 0 && stopIndex < 0)
        return false;
    const bool hour = field == m_startHour || field == m_stopHour;
    // acceptsKey() says whether the key may pass while the filter returns true to stop it, hence
    // the negation.
    return !TimeFields::acceptsKey(field->text(), field->cursorPosition(),
                                   int(field->selectedText().size()), text.at(0), hour);
}
