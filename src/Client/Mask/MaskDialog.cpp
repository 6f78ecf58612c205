/*
 * Lays out a frameless, see-through tool window with a wait indicator in the middle, and filters
 * the indicator's events so that it only paints.
 */
#include "Mask/MaskDialog.h"

#include "Widgets/QtWaitProgressBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

MaskDialog::MaskDialog(QWidget *parent)
    : QDialog(parent)
{
    m_indicator = new QtWaitProgressBar(3, this);
    m_indicator->setForegroundColor(QColor(64, 66, 68, 255));
    m_indicator->setMinimumSize(120, 120);
    m_indicator->installEventFilter(this);

    // Stretches on all four sides keep the indicator centred at whatever size the overlay is
    // given.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_indicator);
    row->addStretch();
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    column->addLayout(row);
    column->addStretch();

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowOpacity(0.7);
    setAttribute(Qt::WA_DeleteOnClose);
}

QtWaitProgressBar *MaskDialog::indicator() const
{
    return m_indicator;
}

bool MaskDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops an event, so a mouse press, for example, never reaches the indicator.
    if (watched == m_indicator)
        return event->type() != QEvent::Paint;
    return QDialog::eventFilter(watched, event);
}
