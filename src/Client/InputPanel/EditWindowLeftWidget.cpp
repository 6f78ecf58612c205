/*
 * Builds the tool box of the left panel from three pages and makes the panel reachable through a
 * static pointer set at the end of the constructor. The chosen source is not kept here but asked
 * of the input list on each call. Page order matters: the input list goes in first and sits at
 * position 0, so the plan page, added last, can be taken out and put back at the end.
 */
#include "InputPanel/EditWindowLeftWidget.h"

#include "InputPanel/InputSignalWidget.h"
#include "Scene/PollingListWidget.h"
#include "Scene/SceneListWidget.h"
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
    m_sceneList = new SceneListWidget(ui->toolBox);
    m_sceneList->setObjectName(QStringLiteral("SceneList"));
    m_sceneList->setGeometry(0, 0, 274, 414);
    ui->toolBox->addItem(m_sceneList, QIcon(), tr("Scene"));
    m_pollingList = new PollingListWidget(ui->toolBox);
    m_pollingList->setObjectName(QStringLiteral("PollingList"));
    m_pollingList->setGeometry(0, 0, 274, 414);
    ui->toolBox->addItem(m_pollingList, QIcon(), tr("Scene Plans"));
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

void EditWindowLeftWidget::setPollingPageShown(bool shown, const QString &title)
{
    // The index is -1 once the page is out, so a repeated call with the same value changes
    // nothing; the title counts only when the page is added again.
    const int at = ui->toolBox->indexOf(m_pollingList);
    if (shown && at < 0)
        ui->toolBox->addItem(m_pollingList, QIcon(), title);
    else if (!shown && at > 0)
        ui->toolBox->removeItem(at);
    // A page out of the tool box is still its child: it must not show loose.
    if (!shown && ui->toolBox->indexOf(m_pollingList) < 0)
        m_pollingList->hide();
}
