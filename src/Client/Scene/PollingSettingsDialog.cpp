/*
 * Wraps the plan settings form in a 960 by 540 dialog without a maximize button; the form's own OK
 * and Cancel handlers end it.
 */
#include "Scene/PollingSettingsDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Scene/PollingSettingsWidget.h"

PollingSettingsDialog::PollingSettingsDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(960, 540);
    setWindowTitle(tr("Polling Settings"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new PollingSettingsWidget;
    setCentralWidget(m_widget);
    DialogEnabledKeeper::attach(this);
}
