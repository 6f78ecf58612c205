/*
 * Lists the device's presets and turns a double click or the menu entry into the left panel's
 * callScene signal instead of calling the preset itself. Each show rebuilds the list and reads the
 * group and polling state along with it; between rebuilds, device signals only mark the loaded
 * preset or update the polling flag. The event filter checks that flag to hold back input.
 */
#include "Matrix/MatrixSceneWidget.h"

#include "Common/AfterShow.h"

#include "ui_MatrixSceneWidget.h"

#include "Common/InputEvents.h"
#include "Mask/MaskGuard.h"
#include "Matrix/MatrixLeftWidget.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/SceneListItems.h"
#include "Scene/SceneSnapshot.h"

#include "DeviceConfigManage.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

using namespace NET_SDK;

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

} // namespace

MatrixSceneWidget::MatrixSceneWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixSceneWidget)
    , m_menu(new QMenu(this))
{
    ui->setupUi(this);
    // The lock takes the list's keys and menu key as well as its viewport's
    // mouse, so a preset cannot be called from the keyboard while one plays.
    ui->listWidgetScene->installEventFilter(this);
    ui->listWidgetScene->viewport()->installEventFilter(this);
    ui->toolButtonClear->installEventFilter(this);
    QAction *call = m_menu->addAction(QIcon(QStringLiteral(":/icons/scene-call")), tr("调用场景"));
    connect(call, &QAction::triggered, this, &MatrixSceneWidget::callScene);
    connect(device(), &DeviceConfigManage::presetLoaded, this, &MatrixSceneWidget::onPresetLoaded);
    connect(device(), &DeviceConfigManage::pollingStatus, this, &MatrixSceneWidget::onPollingStatus);
}

MatrixSceneWidget::~MatrixSceneWidget()
{
    delete ui;
}

void MatrixSceneWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // refreshScene() tests visibility itself, so a page hidden again before the queued call runs
    // is left alone.
    AfterShow::queue(this, [this] { refreshScene(); });
}

void MatrixSceneWidget::refreshScene()
{
    if (!isVisible())
        return;
    QListWidget *list = ui->listWidgetScene;
    list->clear();
    // Kept for later thumbnail reads and removals, so they match the presets listed here even if
    // the device's current group has changed since.
    m_groupIndex = device()->currentGroupIndex();
    const _SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    m_polling = device()->isPollingScene();
    for (const _SCENE_INFO &scene : device()->getSceneInfoList()) {
        QListWidgetItem *item = SceneListItems::make(scene.index, scene.name, font());
        list->addItem(item);
        // An item can be selected only through the list that holds it, so this follows addItem().
        // Outside polling no row is selected here.
        if (m_polling && scene.index == group.currentScene)
            item->setSelected(true);
    }
    // The new rows need the view mode applied again, so the handler of the button now checked is
    // run as if clicked.
    if (ui->toolButtonIconMode->isChecked())
        on_toolButtonIconMode_clicked();
    else
        on_toolButtonListMode_clicked();
}

void MatrixSceneWidget::refreshSnapshot(int)
{
    if (ui->toolButtonIconMode->isChecked() && ui->listWidgetScene->count() > 0)
        SceneListItems::setThumbnails(ui->listWidgetScene, m_groupIndex);
}

void MatrixSceneWidget::on_toolButtonIconMode_clicked()
{
    // Both buttons are set each time: a click on the one already checked would otherwise uncheck
    // it and leave no mode chosen.
    ui->toolButtonIconMode->setChecked(true);
    ui->toolButtonListMode->setChecked(false);
    SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, true);
}

void MatrixSceneWidget::on_toolButtonListMode_clicked()
{
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    SceneListItems::setListMode(ui->listWidgetScene, true);
}

void MatrixSceneWidget::emitCall(int index)
{
    // MatrixWindow connects this signal to its own callScene(), which does the device call.
    // Without a left panel the request is dropped.
    if (MatrixLeftWidget *panel = MatrixLeftWidget::instance())
        emit panel->callScene(index);
}

void MatrixSceneWidget::on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item)
{
    if (item)
        emitCall(SceneListItems::sceneIndex(item));
}

void MatrixSceneWidget::on_listWidgetScene_customContextMenuRequested(const QPoint &pos)
{
    // The position is in viewport coordinates, so the viewport maps it to the screen. Empty space
    // opens no menu, since callScene() needs a row to act on.
    if (ui->listWidgetScene->itemAt(pos))
        m_menu->popup(ui->listWidgetScene->viewport()->mapToGlobal(pos));
}

void MatrixSceneWidget::callScene()
{
    // The row is read when the entry is triggered, not when the menu opens. With no current row
    // nothing is called.
    if (QListWidgetItem *item = ui->listWidgetScene->currentItem())
        emitCall(SceneListItems::sceneIndex(item));
}

void MatrixSceneWidget::onPresetLoaded(int index)
{
    // A hidden page is skipped because its next show rebuilds the list.
    if (isVisible())
        SceneListItems::markScene(ui->listWidgetScene, index);
}

void MatrixSceneWidget::onPollingStatus()
{
    m_polling = device()->isPollingScene();
}

bool MatrixSceneWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event before the watched widget sees it. The cached flag spares a
    // device query for each event.
    if (m_polling && InputEvents::isInput(event->type()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void MatrixSceneWidget::on_toolButtonClear_clicked()
{
    // The question, the event pass and the device call run event loops: the
    // page may go meanwhile.
    QPointer<MatrixSceneWidget> self(this);
    if (MessageBoxDialog::question(nullptr, tr("是否要删除全部场景？"), __FILE__, __LINE__, Q_FUNC_INFO)
            != QDialog::Accepted
        || !self)
        return;
    MaskGuard mask;
    // Gives the mask a chance to be painted before the device call starts.
    QCoreApplication::processEvents();
    if (!self)
        return;
    // The thumbnails to remove are those of the presets the device held just
    // before, in the group of the last refresh.
    const std::set<_SCENE_INFO> scenes = device()->getSceneInfoList();
    // The guard is tested again before members are used, as this call may outlive the page.
    const bool cleared = device()->clearScene();
    if (!self)
        return;
    if (!cleared) {
        // Closed by hand, since the mask would otherwise last until the function returns and so
        // through the whole modal message.
        mask.close();
        MessageBoxDialog::critical(nullptr, tr("清空场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Reached only after the device has cleared its presets; on failure both the rows and the
    // thumbnails stay.
    ui->listWidgetScene->clear();
    for (const _SCENE_INFO &scene : scenes)
        SceneSnapshot::remove(m_groupIndex, scene.index);
}
