/*
 * Switches a stacked widget between two pages: each button slot passes its own page pointer to
 * showPage, which builds the page if that pointer is still null and then brings it to the front.
 */
#include "PeripheralsWidget.h"
#include "ui_PeripheralsWidget.h"

#include "Peripherals/ControlProcessorWidget.h"
#include "Peripherals/ScreenControlWidget.h"

PeripheralsWidget::PeripheralsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PeripheralsWidget)
{
    ui->setupUi(this);
}

PeripheralsWidget::~PeripheralsWidget()
{
    delete ui;
}

// Takes the pointer by reference so that the new page is stored in the member.
template<typename Page>
void PeripheralsWidget::showPage(Page *&page)
{
    if (!page) {
        page = new Page(this);
        ui->stackedWidget->addWidget(page);
    }
    ui->stackedWidget->setCurrentWidget(page);
}

void PeripheralsWidget::on_pushButton_1_clicked()
{
    showPage(m_screenControl);
}

void PeripheralsWidget::on_pushButton_2_clicked()
{
    showPage(m_controlProcessor);
}
