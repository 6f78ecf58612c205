/*
 * Sets up the window around the port form, which is a child of the dialog and is destroyed with
 * it.
 */
#include "SetScreen/ErrorPortSettingsDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "SetScreen/ErrorPortSettingsWidget.h"

ErrorPortSettingsDialog::ErrorPortSettingsDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new ErrorPortSettingsWidget(this))
{
    setWindowTitle(tr("Error Port Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(960, 540);
    setWidgetResizable(false);
    DialogEnabledKeeper::attach(this);
}
