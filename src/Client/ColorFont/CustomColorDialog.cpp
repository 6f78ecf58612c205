/*
 * Places a QColorDialog inside a frame window and passes its accept and reject on to that frame. A
 * caller sets the starting colour, runs the frame and then reads the selected one.
 */
#include "ColorFont/CustomColorDialog.h"

#include "Common/DialogEnabledKeeper.h"

#include <QColorDialog>

CustomColorDialog::CustomColorDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    setWindowTitle(tr("Select Color"));
    resize(580, 460);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_dialog = new QColorDialog;
    // Qt's own widgets, so that the dialog can live inside the frame.
    m_dialog->setOption(QColorDialog::DontUseNativeDialog);
    m_dialog->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Without these links, OK and Cancel would finish only the inner dialog and leave the frame
    // open.
    connect(m_dialog, &QDialog::accepted, this, &QDialog::accept);
    connect(m_dialog, &QDialog::rejected, this, &QDialog::reject);
    setCentralWidget(m_dialog);
    DialogEnabledKeeper::attach(this);
}

void CustomColorDialog::setCurrentColor(const QColor &color)
{
    m_dialog->setCurrentColor(color);
}

QColor CustomColorDialog::selectedColor() const
{
    // Invalid until the inner dialog was accepted.
    return m_dialog->selectedColor();
}

QColorDialog *CustomColorDialog::colorDialog() const
{
    return m_dialog;
}
