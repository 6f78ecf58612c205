/*
 * Puts the settings form into a dialog without a maximize button; the form is a child and is
 * deleted with the dialog.
 */
#include "Communicate/CommunicateSettingDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Communicate/CommunicateSettingWidget.h"

CommunicateSettingDialog::CommunicateSettingDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new CommunicateSettingWidget(this))
{
    setWindowTitle(tr("Communicate Setting"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(680, 480);
    DialogEnabledKeeper::attach(this);
}
