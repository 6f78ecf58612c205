/*
 * Holds a port number next to a label: the number is only stored for the grid to read back, while
 * the label itself keeps the name.
 */
#include "AudioControlMatrix/InputAudioPortWidget.h"

#include "ui_InputAudioPortWidget.h"

InputAudioPortWidget::InputAudioPortWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::InputAudioPortWidget>())
{
    m_ui->setupUi(this);
}

InputAudioPortWidget::~InputAudioPortWidget() = default;

void InputAudioPortWidget::setPort(int port)
{
    m_port = port;
}

void InputAudioPortWidget::setText(const QString &text)
{
    m_ui->label1->setText(text);
}

QString InputAudioPortWidget::text() const
{
    return m_ui->label1->text();
}
