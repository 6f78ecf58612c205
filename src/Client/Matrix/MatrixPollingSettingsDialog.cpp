/*
 * Puts the settings form into a dialog frame without a maximize button; the form's own OK and
 * Cancel slots store the plan and end the dialog.
 */
#include "Matrix/MatrixPollingSettingsDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Matrix/MatrixPollingSettingsWidget.h"

MatrixPollingSettingsDialog::MatrixPollingSettingsDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new MatrixPollingSettingsWidget(this))
{
    setWindowTitle(tr("Polling Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(960, 540);
    setWidgetResizable(false);
    DialogEnabledKeeper::attach(this);
}
