/*
 * Shows the screens of one group as a scaled preview and sends the power command of the chosen
 * protocol to the device. Showing the widget queues refreshScreenGroups, which refills the
 * switcher; the switcher's index change runs showScreenGroup, which draws the group and selects
 * the protocol saved for it. The two buttons call sendPower, which looks up the command bytes in
 * the protocol table and passes them to DeviceConfigManage. m_currentGroup links these steps, as
 * it decides under which key a protocol choice is saved.
 */
#include "ScreenControlWidget.h"

#include "Common/AfterShow.h"
#include "ui_ScreenControlWidget.h"

#include "Common/Notice.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "RallBlockSignal.h"
#include "ResolutionManager.h"
#include "UICanvasScreenItem.h"

#include <QGraphicsScene>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

const QString ProtocolTable = QStringLiteral(":/data/ScreenControlProtocol.dat");

// Whole bytes of two hexadecimal digits separated by blanks; anything else
// gives no bytes, so that a damaged entry is never sent in part.
QByteArray commandBytes(const QString &text)
{
    // "AA 01 ff" matches; "AA 1", "AA01" and an empty text do not. sendPower treats the empty
    // result like a missing protocol.
    static const QRegularExpression form(QStringLiteral("^\\s*[0-9A-Fa-f]{2}(\\s+[0-9A-Fa-f]{2})*\\s*$"));
    return form.match(text).hasMatch() ? Helper::HexStrToByteArray(text) : QByteArray();
}

} // namespace

ScreenControlWidget::ScreenControlWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScreenControlWidget)
{
    ui->setupUi(this);
    // The view is made the parent because setScene does not take ownership of a scene.
    m_scene = new QGraphicsScene(ui->graphicsView);
    m_scene->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    ui->graphicsView->setScene(m_scene);
    loadProtocols();
    connect(ui->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged, this,
            &ScreenControlWidget::showScreenGroup);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchScreen, ui->screenSwitchWidget,
            &ScreenSwitchWidget::setCurrentIndex);
}

ScreenControlWidget::~ScreenControlWidget()
{
    delete ui;
}

// Keys count from 1: group 0 is kept under ScreenControl/ScreenGroup1/Protocol. Reading and saving
// both go through here and so stay in step.
QString ScreenControlWidget::protocolKey(int groupIndex)
{
    return QStringLiteral("ScreenControl/ScreenGroup%1/Protocol").arg(groupIndex + 1);
}

void ScreenControlWidget::loadProtocols()
{
    RallBlockSignal blocker(ui->comboBoxProtocol);
    QSettings table(ProtocolTable, QSettings::IniFormat);
    QStringList groups = table.childGroups();
    // Ordered as numbers, since as text "10" would come before "2". A name that is not a number
    // counts as 0.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const QString &a, const QString &b) { return a.toInt(nullptr, 10) < b.toInt(nullptr, 10); });
    for (const QString &group : groups) {
        const QString name = table.value(group + QStringLiteral("/Name")).toString();
        // The group name travels as item data, and sendPower uses it to find the entry again.
        ui->comboBoxProtocol->addItem(QStringLiteral("%1.%2").arg(group, name), group);
    }
}

void ScreenControlWidget::refreshScreenGroups()
{
    ui->screenSwitchWidget->clear();
    // Until the switcher reports a group, a protocol choice is not saved under the previous one.
    m_currentGroup = -1;
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : DeviceConfigManage::getInstance()->getScreenGroupInfoList(false))
        ui->screenSwitchWidget->addItem(group.name, group.index, false);
    // Runs from the event loop after the list is filled. The switcher is also the context object,
    // so the call is dropped if it is destroyed first.
    QTimer::singleShot(0, ui->screenSwitchWidget, [switcher = ui->screenSwitchWidget] { switcher->setCurrentIndex(0); });
}

void ScreenControlWidget::showScreenGroup(int groupIndex)
{
    m_currentGroup = groupIndex;
    m_scene->clear();
    const NET_SDK::_SCREEN_GROUP_INFO group = DeviceConfigManage::getInstance()->getScreenGroupInfo(groupIndex);
    const NET_SDK::_RESOLUTION_INFO timing = ResolutionManager::getInstance()->item(group.resolutionIndex);
    int right = 0;
    int bottom = 0;
    for (int r = 0; r < group.rows; ++r) {
        for (int c = 0; c < group.columns; ++c) {
            NET_SDK::_SCREEN_MAP_INFO screen;
            // Screens are numbered row by row: with 3 columns, row 1, column 2 is index 5. The
            // values set here form a regular grid and hold for a screen that has no stored entry;
            // a stored one replaces them all.
            screen.index = c + r * group.columns;
            screen.groupIndex = group.index;
            screen.outputPort = -1;
            screen.x = c * (timing.hActive + group.hGap);
            screen.y = r * (timing.vActive + group.vGap);
            screen.width = timing.hActive;
            screen.height = timing.vActive;
            screen.scale = 1.0;
            const auto stored = std::find_if(group.screens.begin(), group.screens.end(),
                                             [&](const NET_SDK::_SCREEN_MAP_INFO &s) { return s.index == screen.index; });
            if (stored != group.screens.end())
                screen = *stored;
            right = std::max(right, screen.x + screen.width);
            bottom = std::max(bottom, screen.y + screen.height);

            auto *item = new UICanvasScreenItem(nullptr);
            // The scene now owns the item, and the clear() at the next group change deletes it.
            m_scene->addItem(item);
            item->setPos(screen.x, screen.y);
            item->setSize(screen.width, screen.height);
            item->setFlag(QGraphicsItem::ItemIsSelectable, false);
            item->setEnabled(false);
            item->setScreenGroupInfo(group);
            item->setScreenMapInfo(screen);
        }
    }
    // Set before fitView, which reads the scene rectangle to find the scale.
    m_scene->setSceneRect(0, 0, right, bottom);
    fitView();

    RallBlockSignal blocker(ui->comboBoxProtocol);
    // Changing the index can emit currentIndexChanged, whose slot saves the choice for this group;
    // hence the blocker above.
    ui->comboBoxProtocol->setCurrentIndex(QSettings().value(protocolKey(groupIndex), 0).toInt());
}

void ScreenControlWidget::fitView()
{
    const double w = ui->graphicsView->width();
    const double h = ui->graphicsView->height();
    const QRectF grown = m_scene->sceneRect().adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    // Never above 1, so a small group is not enlarged. A view of 800 by 600 and a grown scene of
    // 1600 by 900 give min(0.5, 0.67) = 0.5.
    const double factor = std::min(w / std::max(w, grown.width()), h / std::max(h, grown.height()));
    const QTransform current = ui->graphicsView->transform();
    // Drops the previous scale first, as scale() multiplies and repeated resizing would otherwise
    // add up.
    ui->graphicsView->setTransform(QTransform::fromTranslate(current.dx(), current.dy()));
    // A view without width or height gives 0, and scaling by that would leave a transform that
    // cannot be inverted.
    if (factor > 0)
        ui->graphicsView->scale(factor, factor);
}

void ScreenControlWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refreshScreenGroups(); });
}

void ScreenControlWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitView();
}

void ScreenControlWidget::on_comboBoxProtocol_currentIndexChanged(int index)
{
    const int group = m_currentGroup;
    // Without a group the choice belongs to none and is not kept.
    if (group < 0)
        return;
    // Saves the position in the list, not the protocol's name, so the order made in loadProtocols
    // gives stored values their meaning.
    QSettings().setValue(protocolKey(group), index);
}

void ScreenControlWidget::sendPower(const QString &key, const QString &done)
{
    const QString protocol = ui->comboBoxProtocol->currentData().toString();
    QSettings table(ProtocolTable, QSettings::IniFormat);
    // No selection, a group absent from the table, a missing key and a malformed entry all end as
    // empty bytes and share one message.
    const QByteArray bytes = protocol.isEmpty() || !table.childGroups().contains(protocol)
                                 ? QByteArray()
                                 : commandBytes(table.value(protocol + QLatin1Char('/') + key).toString());
    if (bytes.isEmpty()) {
        MessageBoxDialog::critical(this, tr("Please set the screen control protocol!"), __FILE__, __LINE__,
                                   Q_FUNC_INFO);
        return;
    }
    if (!DeviceConfigManage::getInstance()->sendDataEx(bytes, Baud)) {
        MessageBoxDialog::critical(this, tr("Control failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Reached when sendDataEx returned true; no answer from the display is awaited here.
    Notice::success(done, __FILE__, __LINE__, Q_FUNC_INFO);
}

void ScreenControlWidget::on_pushButtonOpen_clicked()
{
    // The key is looked up exactly as spelled here, so it has to agree with the protocol table.
    sendPower(QStringLiteral("CostomeredOn"), tr("The screen has been turned on!"));
}

void ScreenControlWidget::on_pushButtonClose_clicked()
{
    sendPower(QStringLiteral("CostomeredOff"), tr("The screen has been turned off!"));
}
