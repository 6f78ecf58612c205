/*
 * Passes each direction value of the pad unchanged to the current decoder control page and drops
 * it when there is no such page.
 */
#include "Decoder/DecoderPTZWidget.h"

#include "Decoder/DecoderControlWidget.h"
#include "ui_DecoderPTZWidget.h"

DecoderPTZWidget::DecoderPTZWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DecoderPTZWidget)
{
    ui->setupUi(this);
}

DecoderPTZWidget::~DecoderPTZWidget()
{
    delete ui;
}

void DecoderPTZWidget::on_ptzWidget_Go_Diection(int value)
{
    if (DecoderControlWidget* page = DecoderControlWidget::instance())
        page->PtzControl(value);
}
