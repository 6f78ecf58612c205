/*
 * Puts a ScreenOSDWidget into a dialog that cannot be maximized; loading, editing and storing the
 * caption are left to that form.
 */
#include "ScreenOSD/ScreenOSDDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "ScreenOSD/ScreenOSDWidget.h"

ScreenOSDDialog::ScreenOSDDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_form(new ScreenOSDWidget(this))
{
    setWindowTitle(tr("大屏字幕设置"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_form);
    resize(640, 480);
    DialogEnabledKeeper::attach(this);
}
