/*
 * Shows a modal message and returns how it was answered. The static functions pass their text to
 * run(), which builds a box on the stack, fills it and waits in exec(); all but question() write
 * the text to the log first. setMessage() ties the form's two answers to the dialog's accept and
 * reject, which end that wait.
 */
#include "MessageBox/MessageBoxDialog.h"

#include "NestedLoopCheck.h"

#include "Common/DialogEnabledKeeper.h"
#include "Common/ReportLog.h"
#include "MessageBox/MessageBoxWidget.h"
#include "ui_MessageBoxWidget.h"

MessageBoxDialog::MessageBoxDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    m_widget = new MessageBoxWidget;
    setCentralWidget(m_widget);
    m_widget->form()->labelIcon->setFixedSize(32, 32);
    m_widget->form()->labelIcon->setScaledContents(true);
    resize(320, 180);
    DialogEnabledKeeper::attach(this);
}

MessageBoxDialog::~MessageBoxDialog() = default;

MessageBoxWidget *MessageBoxDialog::messageWidget() const
{
    return m_widget;
}

void MessageBoxDialog::setMessage(Icon icon, const QString &title, const QString &text)
{
    // An empty title keeps the one already set.
    if (!title.isEmpty())
        setWindowTitle(title);
    m_widget->setMessage(icon, text);
    // Qt::UniqueConnection stops a second setMessage() on the same box from connecting again,
    // which would run accept() twice for one answer.
    connect(m_widget, &MessageBoxWidget::accepted, this, &QDialog::accept, Qt::UniqueConnection);
    connect(m_widget, &MessageBoxWidget::rejected, this, &QDialog::reject, Qt::UniqueConnection);
}

int MessageBoxDialog::run(QWidget *parent, Icon icon, const QString &title, const QString &text)
{
    MessageBoxDialog box(parent);
    box.setMessage(icon, title, text);
    // exec() starts a nested event loop: timers and signals are handled while the box is open, so
    // objects the caller uses may be gone when it returns.
    NestedLoopCheck::check("MessageBoxDialog");
    return box.exec();
}

int MessageBoxDialog::critical(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    // Logged before the box opens, so the entry does not wait for an answer. The source position
    // is the caller's, passed in with the text.
    ReportLog::write(QtCriticalMsg, text, file, line, function);
    return run(parent, Error, tr("Critical"), text);
}

int MessageBoxDialog::question(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    // A question is not logged, so the source position goes unused. Callers compare the result
    // with QDialog::Accepted.
    Q_UNUSED(file)
    Q_UNUSED(line)
    Q_UNUSED(function)
    return run(parent, Question, tr("Question"), text);
}

int MessageBoxDialog::success(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    ReportLog::write(QtInfoMsg, text, file, line, function);
    return run(parent, Ok, tr("Success"), text);
}

int MessageBoxDialog::warning(QWidget *parent, const QString &text, const char *file, int line, const char *function)
{
    ReportLog::write(QtWarningMsg, text, file, line, function);
    return run(parent, Warning, tr("Warning"), text);
}
