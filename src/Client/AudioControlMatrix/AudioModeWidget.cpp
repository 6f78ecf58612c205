/*
 * Paints the corner cell in two passes, the styled background first and the diagonal over it,
 * since the reverse order could cover the line.
 */
#include "AudioControlMatrix/AudioModeWidget.h"

#include "ui_AudioModeWidget.h"

#include <QPainter>
#include <QStyleOption>

AudioModeWidget::AudioModeWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AudioModeWidget>())
{
    m_ui->setupUi(this);
}

AudioModeWidget::~AudioModeWidget() = default;

void AudioModeWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // A plain widget draws no style-sheet background of its own.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(QStringLiteral("#242424")), 1, Qt::SolidLine));
    // Taken at each repaint, so the diagonal follows the cell's current size and stays inside its
    // margins.
    const QRect area = contentsRect();
    painter.drawLine(area.topLeft(), area.bottomRight());
}
