#pragma once

#include "common/bellcontext.h"

#include <QObject>
#include <QStringList>

#include <memory>

class BellTable;
class Form1;
class QApplication;
class SingleInstance;

// The running program: owns the services every window works with, refuses a
// second instance, and creates the main window, which runs the rest of the
// start-up.
class BellApplication final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BellApplication)
public:
    explicit BellApplication(const QStringList &arguments, QObject *parent = nullptr);
    ~BellApplication() override;

    // Qt's own Chinese translations, so standard buttons read 是/否/确定.
    static void loadTranslations(QApplication &application);

    // False when another instance already runs in the same program folder: the
    // operator has been told, and the program is to end at once.
    bool start();

    const BellContext &context() const { return m_context; }
    Form1 *mainWindow() const { return m_form1; }
    BellTable *bells() const { return m_bells; }

private:
    void createServices();
    void connectParts();

    QStringList m_arguments;
    BellContext m_context;
    std::unique_ptr<SingleInstance> m_instance;
    BellTable *m_bells = nullptr;
    Form1 *m_form1 = nullptr;
};
