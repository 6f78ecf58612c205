/*
 * Frames the timing page in a fixed-size window and turns one mode number into the set of controls
 * the page shows. setMode keeps the number for the window title and also hands it to the page,
 * whose OK handling branches on it. Loading and storing happen in the page, which accepts this
 * dialog through its window(). Mode and modify have to be set before the dialog is shown, because
 * showEvent picks the title from them.
 */
#include "DetailedResolutionDialog.h"

#include "DetailedResolutionWidget.h"
#include "ui_DetailedTimingForm.h"

DetailedResolutionDialog::DetailedResolutionDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , widget(new DetailedResolutionWidget)
{
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(widget);
    setFixedSize(480, 580);
}

void DetailedResolutionDialog::setMode(int value)
{
    mode = value;
    widget->setMode(value);
    widget->form()->labelName->setVisible(mode == 0);
    widget->form()->lineEditName->setVisible(mode == 0);
    widget->form()->pushButtonImport->setVisible(mode == 1);
    widget->form()->pushButtonExport->setVisible(mode == 1);
    // A resolution record has no scan of its own: only an EDID timing can be
    // interlaced.
    widget->form()->checkBoxInterlaced->setVisible(mode == 1);
    if (mode == 0)
        widget->form()->pushButtonOk->setText(tr("Ok"));
}

void DetailedResolutionDialog::setModify(bool value)
{
    modify = value;
    widget->setModify(value);
}

void DetailedResolutionDialog::setResolution(int index)
{
    widget->setResolution(index);
}

bool DetailedResolutionDialog::Import(const QString &path)
{
    return widget->Import(path);
}

// Shows the name row whatever the mode, so a call after setMode(1) brings back what that call hid.
void DetailedResolutionDialog::setName(const QString &name)
{
    widget->form()->lineEditName->setText(name);
    widget->form()->labelName->show();
    widget->form()->lineEditName->show();
}

QString DetailedResolutionDialog::name() const
{
    return widget->form()->lineEditName->text();
}

void DetailedResolutionDialog::showEvent(QShowEvent *event)
{
    if (mode != 0)
        setWindowTitle(tr("EDID设置"));
    else
        setWindowTitle(modify ? tr("修改分辨率") : tr("添加分辨率"));
    QCanpool::FancyDialog::showEvent(event);
}
