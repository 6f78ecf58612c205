/*
 * Wraps an InputWidget in a frame window. The form closes the dialog itself through DialogForm, so
 * no button is connected here.
 */
#include "Common/InputDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Common/InputWidget.h"
#include "ui_InputWidget.h"

InputDialog::InputDialog(QWidget *parent, const QString &title, const QString &prompt, const QString &text)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 160);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new InputWidget;
    setCentralWidget(m_widget);
    setWindowTitle(title);
    m_widget->form()->label->setText(prompt);
    // Setting the text fires the form's textChanged slot, so a preset name that is too long is cut
    // at once.
    m_widget->form()->lineEdit->setText(text);
    DialogEnabledKeeper::attach(this);
}

InputDialog::~InputDialog() = default;

QString InputDialog::text() const
{
    return m_widget->form()->lineEdit->text();
}

InputWidget *InputDialog::inputWidget() const
{
    return m_widget;
}
