#include "AddInputGroupDialog/AddInputGroupDialog.h"

#include "AddInputGroupDialog/AddInputGroupWidget.h"
#include "Common/DialogEnabledKeeper.h"

AddInputGroupDialog::AddInputGroupDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new AddInputGroupWidget(this))
{
    setWindowTitle(m_widget->windowTitle());
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(560, 420);
    // The busy mask of its OK disables the main window; the dialog stays usable.
    DialogEnabledKeeper::attach(this);
    m_widget->fillInputs();
}
