#pragma once

#include "settings/calendarsubscriptionsettings.h"

#include <QDialog>

class IniFile;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;

// "订阅校历": the feed's address and how often it is fetched again. Plain
// http:// says under the address that it is not secure. OK checks the entry
// (SubscriptionEntry), tells a fault through the prompter and stays open;
// a good entry is stored in bell.ini. An empty address ends the subscription.
class SubscriptionDialog final : public QDialog
{
    Q_OBJECT
public:
    SubscriptionDialog(IniFile &settings, Prompter &prompter, QWidget *parent = nullptr);

private:
    void store();

    IniFile &m_settings;
    Prompter &m_prompter;
    QLineEdit *m_address;
    QComboBox *m_interval;
    QLabel *m_warning;
};
