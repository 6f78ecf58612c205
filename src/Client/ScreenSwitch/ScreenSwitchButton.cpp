/*
 * A radio button with a tool button laid over its right end; clicks on the latter are passed on as
 * clickedToolButton.
 */
#include "ScreenSwitch/ScreenSwitchButton.h"

#include <QHBoxLayout>
#include <QToolButton>

ScreenSwitchButton::ScreenSwitchButton(const QString &text, QWidget *parent)
    : QRadioButton(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(10, 0, 2, 0);
    m_layout->addStretch();
    m_closeButton = new QToolButton(this);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/main/close")));
    m_layout->addWidget(m_closeButton);
    // The width must be fixed before the text is set, because the elision measures against
    // width().
    setFixedWidth(ButtonWidth);
    connect(m_closeButton, &QToolButton::clicked, this, &ScreenSwitchButton::clickedToolButton);
    setDisplayText(text);
}

void ScreenSwitchButton::setDisplayText(const QString &text)
{
    // Leaves 180 - 40 = 140 pixels for the text; the tooltip keeps the full name.
    setText(fontMetrics().elidedText(text, Qt::ElideRight, width() - 40));
    setToolTip(text);
}

void ScreenSwitchButton::setId(int id)
{
    m_id = id;
}

int ScreenSwitchButton::id() const
{
    return m_id;
}

void ScreenSwitchButton::setCloseVisible(bool visible)
{
    m_closeButton->setVisible(visible);
}

QToolButton *ScreenSwitchButton::closeButton() const
{
    return m_closeButton;
}
