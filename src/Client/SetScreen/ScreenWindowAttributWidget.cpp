/*
 * Shows a screen group record in form fields and, on Apply, writes the grid sizes and resolution
 * into that same record before emitting apply(). The record is the caller's, not a copy, so it
 * must stay alive while it is set here. The name and the enabled box are not written back;
 * screenName() and isScreenEnabled() give their values. A second area hosts the attribute editor
 * of one node, usable only while the custom resolution is selected.
 */
#include "SetScreen/ScreenWindowAttributWidget.h"

#include "Common/AfterShow.h"

#include "ui_ScreenWindowAttributWidget.h"

#include "NDNodeBase.h"
#include "ResolutionManager.h"
#include "UINodeAttrControl.h"

#include <QVBoxLayout>

ScreenWindowAttributWidget::ScreenWindowAttributWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScreenWindowAttributWidget)
{
    ui->setupUi(this);
    m_nodeLayout = new QVBoxLayout(ui->widget);
    m_nodeLayout->setContentsMargins(0, 0, 0, 0);
    // activated fires only for the user's own picks, while currentIndexChanged below also fires
    // when code changes the entry; the two must not be swapped.
    connect(ui->comboBoxResolution, QOverload<int>::of(&QComboBox::activated), this,
            [this] { m_resolutionPicked = true; });
    connect(ui->comboBoxResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenWindowAttributWidget::updateEditorEnabled);
    fillResolutions();
}

ScreenWindowAttributWidget::~ScreenWindowAttributWidget()
{
    delete ui;
}

QString ScreenWindowAttributWidget::screenName() const
{
    return ui->lineEditScreenName->text();
}

bool ScreenWindowAttributWidget::isScreenEnabled() const
{
    return ui->checkBoxEnabled->isChecked();
}

QWidget *ScreenWindowAttributWidget::nodeEditor() const
{
    return m_nodeEditor.data();
}

void ScreenWindowAttributWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { fillResolutions(); });
}

void ScreenWindowAttributWidget::fillResolutions()
{
    ui->comboBoxResolution->clear();
    ui->comboBoxResolution->addItem(QStringLiteral("1920x1080@60Hz"), ResolutionManager::BuiltInIndex);
    ui->comboBoxResolution->addItem(tr("自定义分辨率"), ResolutionManager::CustomIndex);
    // The built-in entry is the default when no record is set or its resolution is not listed.
    ui->comboBoxResolution->setCurrentIndex(0);
    // A refill while a record is shown puts its entry back.
    if (m_groupInfo) {
        const int entry = ui->comboBoxResolution->findData(m_groupInfo->resolutionIndex);
        if (entry >= 0)
            ui->comboBoxResolution->setCurrentIndex(entry);
    }
}

void ScreenWindowAttributWidget::setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO *groupInfo)
{
    // With null the fields keep their contents, but Apply then does nothing.
    m_groupInfo = groupInfo;
    if (!groupInfo)
        return;
    // A pick made for the previous record must not count for this one.
    m_resolutionPicked = false;
    ui->checkBoxEnabled->setChecked(groupInfo->enabled);
    ui->lineEditScreenName->setText(groupInfo->name);
    // The spin boxes clamp a device's odd values to their ranges.
    ui->spinBoxRow->setValue(groupInfo->rows);
    ui->spinBoxCol->setValue(groupInfo->columns);
    ui->spinBoxRowLogic->setValue(groupInfo->logicRows);
    ui->spinBoxColLogic->setValue(groupInfo->logicColumns);
    // For an unlisted resolution the combo box stays on its previous entry.
    const int entry = ui->comboBoxResolution->findData(groupInfo->resolutionIndex);
    if (entry >= 0)
        ui->comboBoxResolution->setCurrentIndex(entry);
}

int ScreenWindowAttributWidget::currentResolution() const
{
    return ui->comboBoxResolution->currentData().toInt();
}

// Lets Apply keep a record's unlisted resolution unless the user has picked another.
bool ScreenWindowAttributWidget::hasResolutionEntry(int index) const
{
    return ui->comboBoxResolution->findData(index) >= 0;
}

void ScreenWindowAttributWidget::on_pushButtonApply_clicked()
{
    if (!m_groupInfo)
        return;
    m_groupInfo->rows = ui->spinBoxRow->value();
    m_groupInfo->columns = ui->spinBoxCol->value();
    m_groupInfo->logicRows = ui->spinBoxRowLogic->value();
    m_groupInfo->logicColumns = ui->spinBoxColLogic->value();
    // The combo box shows some entry even for a resolution it does not list;
    // that entry is not the operator's choice until it is picked.
    if (m_resolutionPicked || hasResolutionEntry(m_groupInfo->resolutionIndex))
        m_groupInfo->resolutionIndex = currentResolution();
    emit apply();
}

void ScreenWindowAttributWidget::setNode(NDNodeBase *node)
{
    // Selecting the same node again keeps its editor instead of rebuilding it; only the enabled
    // state is refreshed.
    if (node && m_nodeEditor && m_node.data() == static_cast<QObject *>(node)) {
        updateEditorEnabled();
        return;
    }
    m_node = node;
    if (m_nodeEditor) {
        // deleteLater() keeps the old editor alive until the event loop runs again, so a call made
        // from one of its signals can finish. Clearing the pointer stops further use at once.
        m_nodeEditor->deleteLater();
        m_nodeEditor = nullptr;
    }
    QWidget *editor = UINodeAttrControl::createNodeWidget(node, ui->widget);
    // Without an editor the area stays empty, and the next call for this node tries again.
    if (!editor)
        return;
    m_nodeEditor = editor;
    m_nodeLayout->insertWidget(0, editor);
    updateEditorEnabled();
}

void ScreenWindowAttributWidget::updateEditorEnabled()
{
    // Screens move and resize only under the custom resolution; for the
    // built-in one the selection's attributes are shown read-only.
    if (m_nodeEditor)
        m_nodeEditor->setEnabled(currentResolution() == ResolutionManager::CustomIndex);
}
