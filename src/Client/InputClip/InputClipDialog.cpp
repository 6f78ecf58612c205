/*
 * Wraps the crop form in a dialog; setInputIndex must come before the dialog is shown, because the
 * title is built from the port at that moment.
 */
#include "InputClip/InputClipDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "InputClip/InputClipWidget.h"

InputClipDialog::InputClipDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_form(new InputClipWidget(this))
{
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_form);
    resize(960, 720);
    DialogEnabledKeeper::attach(this);
}

void InputClipDialog::setInputIndex(int port)
{
    m_form->setInput(port);
}

void InputClipDialog::showEvent(QShowEvent *event)
{
    // Ports count from 0, the title from 1.
    setWindowTitle(tr("设置") + tr("输入信号") + QString::number(m_form->input() + 1) + tr("裁剪参数"));
    QCanpool::FancyDialog::showEvent(event);
}
