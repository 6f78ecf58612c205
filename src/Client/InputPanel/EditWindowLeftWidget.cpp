#include "InputPanel/EditWindowLeftWidget.h"

#include "InputPanel/InputSignalWidget.h"
#include "ui_EditWindowLeftWidget.h"

#include <QLayout>

EditWindowLeftWidget *EditWindowLeftWidget::s_instance = nullptr;

EditWindowLeftWidget::EditWindowLeftWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EditWindowLeftWidget)
{
    ui->setupUi(this);
    m_inputList = new InputSignalWidget(ui->toolBox);
    m_inputList->setObjectName(QStringLiteral("InputList"));
    m_inputList->setGeometry(0, 0, 274, 414);
    ui->toolBox->addItem(m_inputList, QIcon(), tr("Input Signal"));
    ui->toolBox->setCurrentIndex(0);
    ui->toolBox->layout()->setSpacing(0);
    s_instance = this;
}

EditWindowLeftWidget::~EditWindowLeftWidget()
{
    delete ui;
}

EditWindowLeftWidget *EditWindowLeftWidget::instance()
{
    return s_instance;
}

SourceSelection EditWindowLeftWidget::currentSource() const
{
    return m_inputList->currentSource();
}

QToolBox *EditWindowLeftWidget::toolBox() const
{
    return ui->toolBox;
}
