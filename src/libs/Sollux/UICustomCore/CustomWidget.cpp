/*
 * Draws the style sheet background and then the subclass's content in one paint pass.
 */
#include "CustomWidget.h"

#include "CustomStyleConfig.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CustomWidget::CustomWidget(QWidget *parent)
    : QWidget(parent)
{
    // No repolish: a widget under construction has not been polished yet.
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("DefaultWidget"), false);
}

CustomWidget::~CustomWidget() = default;

void CustomWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option(1, QStyleOption::SO_Default);
    option.initFrom(this);
    {
        // The scope ends this painter before the base class handles the event, as a widget allows
        // one active painter at a time.
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        customPaint(&painter);
    }
    QWidget::paintEvent(event);
}

void CustomWidget::customPaint(QPainter *painter)
{
    Q_UNUSED(painter)
}
