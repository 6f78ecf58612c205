/*
 * Creates the three list pages and stacks them in the tool box, with the input list open at first.
 * The panel also registers itself in s_instance, through which other code can reach it. The
 * current source is read from the input list's tree at each call, so no copy has to be kept in
 * step.
 */
#include "Matrix/MatrixLeftWidget.h"

#include "InputPanel/InputCardTreeWidget.h"
#include "InputPanel/InputSignalWidget.h"
#include "Matrix/MatrixInputWidget.h"
#include "Matrix/MatrixPollingWidget.h"
#include "Matrix/MatrixSceneWidget.h"
#include "ui_MatrixLeftWidget.h"

#include <QLayout>

MatrixLeftWidget *MatrixLeftWidget::s_instance = nullptr;

MatrixLeftWidget::MatrixLeftWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixLeftWidget)
{
    ui->setupUi(this);
    m_inputList = new MatrixInputWidget(ui->toolBox);
    m_inputList->setObjectName(QStringLiteral("InputList"));
    m_inputList->setGeometry(0, 0, 274, 399);
    ui->toolBox->addItem(m_inputList, QIcon(), tr("Input Signal"));
    m_sceneList = new MatrixSceneWidget(ui->toolBox);
    m_sceneList->setObjectName(QStringLiteral("SceneList"));
    m_sceneList->setGeometry(0, 0, 274, 399);
    ui->toolBox->addItem(m_sceneList, QIcon(), tr("Scene"));
    m_pollingList = new MatrixPollingWidget(ui->toolBox);
    m_pollingList->setObjectName(QStringLiteral("PollingList"));
    m_pollingList->setGeometry(0, 0, 274, 399);
    ui->toolBox->addItem(m_pollingList, QIcon(), tr("Scene Plans"));
    ui->toolBox->setCurrentIndex(0);
    ui->toolBox->layout()->setSpacing(0);
    // Set last: while the pages are being constructed, instance() does not return this panel yet.
    s_instance = this;
}

MatrixLeftWidget::~MatrixLeftWidget()
{
    // A newer panel may have taken the place: if A is made before B, destroying A must leave B
    // registered.
    if (s_instance == this)
        s_instance = nullptr;
    delete ui;
}

MatrixLeftWidget *MatrixLeftWidget::instance()
{
    return s_instance;
}

SourceSelection MatrixLeftWidget::currentSource() const
{
    return InputSignalWidget::currentSourceOf(m_inputList->treeWidget());
}

QToolBox *MatrixLeftWidget::toolBox() const
{
    return ui->toolBox;
}
