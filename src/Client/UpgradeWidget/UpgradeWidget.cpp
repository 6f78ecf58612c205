/*
 * Turns a button click into a checked firmware transfer to one part of the device and reports the
 * outcome in a message box. A click handler picks chip, file and progress bar, then calls upgrade,
 * which reads the image, compares its tag with the expected name and only then disables the page
 * and sends. The bar must be chosen before upgrade runs, because setProgress writes to whichever
 * bar was set last. Events are processed during a transfer, so a flag refuses a nested call. Input
 * and output cards share their code through CardSection.
 */
#include "UpgradeWidget/UpgradeWidget.h"

#include "Common/AfterShow.h"

#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "UpgradeWidget/FirmwareImage.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "VodaCommunication.h"

#include "ui_UpgradeWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QScopedValueRollback>

namespace {

constexpr int TextCommandTimeoutMs = 6000;
const char VodaName[] = "QZ(CTRL_VODA)";

// The function-local static is created on first use and shared by all pages, so a replaced wait
// applies to each of them.
UpgradeWidget::SettleWait &settleWait()
{
    static UpgradeWidget::SettleWait wait;
    return wait;
}

// The transfer runs in the GUI thread; without these calls the page would not repaint between
// packets. Any handler may run in here, which is why upgrade guards itself with m_transferring.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// A chip or target word: its code in the upgrade command and its part of
// the expected name.
struct Part
{
    int code;
    const char *name;
};

// The word "voda" is missing on purpose: upgrade sends it down its own path before this table is
// consulted.
const QHash<QString, Part> &chips()
{
    static const QHash<QString, Part> table = {
        {QStringLiteral("mcu"), {1, "MCU"}},
        {QStringLiteral("fpga"), {2, "FPGA"}},
    };
    return table;
}

// The expected name's suffix depends on the card a target names.
using SuffixOf = QString (*)(int slot);

QString cardSuffix(const NET_SDK::_CARD_SLOT_INFO &card)
{
    return QStringLiteral("_") + NET_SDK::getDefaultCardName(card.cardType);
}

struct Target
{
    Part part;
    SuffixOf suffix;
};

// The suffix functions run only when a name is asked for, so the card type is read at upgrade time
// and not when the table is built. Control card and front panel ignore the slot, which is -1 for
// them.
const QHash<QString, Target> &targets()
{
    static const QHash<QString, Target> table = {
        {QStringLiteral("ctrl"),
         {{1, "CTRL"},
          [](int) {
              return DeviceConfigManage::getInstance()->isAdvanceCtrlCard() ? QStringLiteral("_A0")
                                                                           : QStringLiteral("_G0");
          }}},
        {QStringLiteral("in"),
         {{2, "IN"}, [](int slot) { return cardSuffix(DeviceConfigManage::getInstance()->getInputCardInfo(slot)); }}},
        {QStringLiteral("out"),
         {{3, "OUT"}, [](int slot) { return cardSuffix(DeviceConfigManage::getInstance()->getOutputCardInfo(slot)); }}},
        {QStringLiteral("front"), {{4, "FRONT"}, [](int) { return QString(); }}},
    };
    return table;
}

// One piece of a transfer; the device's reply is not looked at.
bool sendPiece(const QByteArray &bytes)
{
    QByteArray reply;
    return DeviceConfigManage::getInstance()->sendData(bytes, true, reply, TextCommandTimeoutMs, QString());
}

QString mcuFilter()
{
    return UpgradeWidget::tr("MCU固件(*.bin)");
}

QString fpgaFilter()
{
    return UpgradeWidget::tr("FPGA固件(*.bit)");
}

QString vodaFilter()
{
    return UpgradeWidget::tr("VODA固件(*.hex)");
}

// The card's name in the lists and in the result boxes: 输入卡3 for slot 2.
QString cardTitle(const QString &kind, int slot)
{
    return kind + QString::number(slot + 1);
}

} // namespace

bool UpgradeWidget::isCardAddress(int address)
{
    return address >= FirstCardAddress && address <= LastCardAddress;
}

void UpgradeWidget::setSettleWait(SettleWait wait)
{
    settleWait() = std::move(wait);
}

UpgradeWidget::UpgradeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UpgradeWidget)
{
    ui->setupUi(this);
    for (QComboBox *combo : {ui->comboBoxInputCardAddress, ui->comboBoxOutputCardAddress}) {
        // The address is stored as item data as well as text, because upgradeByAddress reads the
        // data.
        for (int address = FirstCardAddress; address <= LastCardAddress; ++address)
            combo->addItem(QString::number(address), address);
    }
}

UpgradeWidget::~UpgradeWidget()
{
    delete ui;
}

// Each show asks for a refill, so the lists follow cards that were swapped while the page was
// hidden.
void UpgradeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refreshCards(); });
}

void UpgradeWidget::refreshCards()
{
    fillCardList(inputSection(), true);
    fillCardList(outputSection(), false);
}

void UpgradeWidget::fillCardList(const CardSection &section, bool input)
{
    section.list->clear();
    // A refilled list starts with nothing selected, so the box for all cards must not stay
    // checked.
    section.all->setChecked(false);
    const QList<NET_SDK::_CARD_SLOT_INFO> cards = DeviceConfigManage::getInstance()->getCardSlotList(input);
    for (const NET_SDK::_CARD_SLOT_INFO &card : cards) {
        // A negative index names no slot and could not be addressed later.
        if (card.slotIndex < 0)
            continue;
        // Passing the list to the constructor appends the item and makes the list its owner;
        // clear() above deletes the items of the previous fill.
        auto *item = new QListWidgetItem(
            cardTitle(section.title, card.slotIndex) + QStringLiteral(" ") + NET_SDK::getDefaultCardName(card.cardType),
            section.list);
        // The zero-based slot is kept here for upgradeBySlot, while the visible title counts from
        // 1.
        item->setData(Qt::UserRole, card.slotIndex);
    }
}

// Built anew on each call from pointers to the form's widgets; it owns none of them. The target
// word must be a key of targets(), since expectedName and sendImage look it up there.
UpgradeWidget::CardSection UpgradeWidget::inputSection() const
{
    CardSection s;
    s.target = QStringLiteral("in");
    s.title = tr("输入卡");
    s.list = ui->listWidgetInputCard;
    s.all = ui->checkBoxAllInputCard;
    s.mcu = ui->groupBoxInputCardMCU;
    s.fpga = ui->groupBoxInputCardFPGA;
    s.mcuFile = ui->lineEditInputCardMCU;
    s.fpgaFile = ui->lineEditInputCardFPGA;
    s.mcuProgress = ui->progressBarInputCardMCU;
    s.fpgaProgress = ui->progressBarInputCardFPGA;
    s.address = ui->comboBoxInputCardAddress;
    return s;
}

UpgradeWidget::CardSection UpgradeWidget::outputSection() const
{
    CardSection s;
    s.target = QStringLiteral("out");
    s.title = tr("输出卡");
    s.list = ui->listWidgetOutputCard;
    s.all = ui->checkBoxAllOutputCard;
    s.mcu = ui->groupBoxOutputCardMCU;
    s.fpga = ui->groupBoxOutputCardFPGA;
    s.mcuFile = ui->lineEditOutputCardMCU;
    s.fpgaFile = ui->lineEditOutputCardFPGA;
    s.mcuProgress = ui->progressBarOutputCardMCU;
    s.fpgaProgress = ui->progressBarOutputCardFPGA;
    s.address = ui->comboBoxOutputCardAddress;
    return s;
}

// ---------------------------------------------------------------- the transfer

bool UpgradeWidget::upgrade(const QString &chip, const QString &target, int value, int slot, const QString &path)
{
    // The card lookups and the transfer let events run; the page takes no
    // second upgrade meanwhile, masked main window or not.
    if (m_transferring)
        return false;
    // The flag falls back to false on every return below, so a refused file does not block the
    // next attempt.
    const QScopedValueRollback<bool> transferring(m_transferring, true);
    setProgress(0);
    FirmwareImage image;
    if (!readImage(path, &image))
        return false;
    const QString cut = image.cutTag();
    qCDebug(lcClient).noquote() << "firmware tag" << cut;

    // The whole image is checked against its part before the device hears of it.
    const bool voda = chip == QLatin1String("voda");
    QString expected;
    QString minimum;
    // The VODA name is fixed. Its minimum is "QZ(CTRL_VODA" without the bracket, the same form the
    // image's cut tag has, so that one tag is the only one to pass.
    if (voda) {
        expected = QLatin1String(VodaName);
        minimum = FirmwareImage::cutTag(expected);
    } else if (!expectedName(chip, target, slot, &expected, &minimum)) {
        return false;
    }
    qCDebug(lcClient).noquote() << "expected firmware name" << expected;
    if (!FirmwareImage::tagMatches(expected, minimum, cut)) {
        qCDebug(lcClient).noquote() << "文件校验失败！" << expected << cut;
        return false;
    }

    MaskGuard mask;
    // The checks lie behind us, so a refused image never disables the page. Events run once
    // afterwards to let the disabled state appear before the first blocking send.
    setEnabled(false);
    letEventsRun();
    const bool sent = voda ? sendVoda(image) : sendImage(image, chip, target, value, slot);
    setEnabled(true);
    return sent;
}

bool UpgradeWidget::readImage(const QString &path, FirmwareImage *image) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcClient).noquote() << "固件文件打开失败！" << path;
        return false;
    }
    // A file larger than any image is refused before it is read into
    // memory; a device or pipe tells no size and is no image file.
    if (file.isSequential() || file.size() > FirmwareImage::MaxFileSize) {
        qCDebug(lcClient).noquote() << "文件校验失败！" << "size" << file.size();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // All refusals return false to the caller; only the log tells an empty body from a damaged
    // trailer or a wrong size.
    switch (image->parse(bytes)) {
    case FirmwareImage::Check::Ok:
        return true;
    case FirmwareImage::Check::EmptyBody:
        qCDebug(lcClient).noquote() << "固件文件内容为空！";
        return false;
    case FirmwareImage::Check::TooShort:
    case FirmwareImage::Check::TooLarge:
    case FirmwareImage::Check::BadMagic:
    case FirmwareImage::Check::BadLength:
        break;
    }
    qCDebug(lcClient).noquote() << "文件校验失败！";
    return false;
}

// For "mcu" on "ctrl" the minimum is "QZ(CTRL_MCU" and the expected name adds "_A0" or "_G0". No
// closing bracket is added, because cutTag has removed it from the image's tag. The front panel
// has no suffix, so both names are "QZ(FRONT_MCU" and the tag must equal them. Both words are
// looked up before the outputs are written, so a false return leaves them untouched.
bool UpgradeWidget::expectedName(const QString &chip, const QString &target, int slot, QString *expected,
                                 QString *minimum) const
{
    const auto t = targets().constFind(target);
    if (t == targets().constEnd()) {
        qCWarning(lcClient) << "cardtype mismatch";
        return false;
    }
    const auto c = chips().constFind(chip);
    if (c == chips().constEnd()) {
        qCWarning(lcClient) << "chiptype mismatch";
        return false;
    }
    *minimum = QStringLiteral("QZ(") + QLatin1String(t->part.name) + QStringLiteral("_") + QLatin1String(c->name);
    *expected = *minimum + t->suffix(slot);
    return true;
}

bool UpgradeWidget::sendVoda(const FirmwareImage &image)
{
    // The image goes out in a single call that reports no steps, so the bar is moved to fixed
    // values beforehand.
    for (int value : {10, 20, 50})
        setProgress(value);
    // Only the body is handed over here; unlike in sendImage, the trailer is not sent.
    if (!VodaCommunication::getInstance()->upgrade(image.body())) {
        qCDebug(lcClient).noquote() << "升级VODA失败！";
        return false;
    }
    setProgress(100);
    letEventsRun();
    qCDebug(lcClient).noquote() << "升级VODA成功！";
    return true;
}

bool UpgradeWidget::sendImage(const FirmwareImage &image, const QString &chip, const QString &target, int value,
                              int slot)
{
    // The announced length is that of the body alone, without the padding of the last packet and
    // without the trailer.
    const int length = image.body().size();
    // The device counts slots from 1, so slot 2 is sent as 3, and -1 becomes 0 for parts without a
    // slot. An FPGA image of 2500 bytes for input slot 2 in mode 0 gives "{Upgrade:2,2,0,3,2500}".
    if (!sendPiece(FirmwareImage::upgradeCommand(chips().value(chip).code, targets().value(target).part.code, value,
                                                 slot + 1, length)))
        return false;
    letEventsRun();
    const int packets = image.packetCount();
    qCDebug(lcClient).noquote() << "开始发送升级数据包，总数据大小" << length << "总包数" << packets;
    for (int k = 1; k <= packets; ++k) {
        qCDebug(lcClient).noquote() << "当前包" << k;
        // The first piece that fails ends the transfer; nothing is repeated and no trailer
        // follows.
        if (!sendPiece(image.packet(k)))
            return false;
        // With 3 packets the bar shows 32, 65 and 99. Subtracting 1 keeps 100 free for the end,
        // after trailer and wait. With very many packets the first value lies between -1 and 0,
        // which the cast cuts to 0.
        setProgress(int(double(k) / packets * 100 - 1));
        letEventsRun();
    }
    qCDebug(lcClient).noquote() << "发送校验包" << image.trailer().size();
    if (!sendPiece(image.trailer()))
        return false;
    // The wait depends on the chip and not on the target, so MCU images for cards and front panel
    // wait too. Success is reported only after it.
    if (chip == QLatin1String("mcu")) {
        if (settleWait())
            settleWait()(McuSettleMs);
        else
            Helper::Sleep(McuSettleMs);
    }
    setProgress(100);
    letEventsRun();
    qCDebug(lcClient).noquote() << "升级成功";
    return true;
}

void UpgradeWidget::setProgress(int value)
{
    // No bar is set until a click handler has chosen one, so a direct call of upgrade may find
    // null here.
    if (m_activeProgress)
        m_activeProgress->setValue(value);
}

// ---------------------------------------------------------------- sections

void UpgradeWidget::report(bool ok, const QString &title)
{
    if (ok)
        MessageBoxDialog::success(this, title + tr("升级成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(this, title + tr("升级失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// The first checked box decides chip, file and bar. If none is checked the path stays empty, which
// leads to the same message as an empty file field.
void UpgradeWidget::on_pushButtonUpgradeCtrlCard_clicked()
{
    const struct
    {
        QGroupBox *box;
        const char *chip;
        QLineEdit *file;
        QProgressBar *progress;
    } boxes[] = {
        {ui->groupBoxCtrlCardMCU, "mcu", ui->lineEditCtrlCardMCU, ui->progressBarCtrlCardMCU},
        {ui->groupBoxCtrlCardFPGA, "fpga", ui->lineEditCtrlCardFPGA, ui->progressBarCtrlCardFPGA},
        {ui->groupBoxCtrlCardVODA, "voda", ui->lineEditCtrlCardVODA, ui->progressBarCtrlCardVODA},
    };
    QString chip;
    QString path;
    for (const auto &b : boxes) {
        if (b.box->isChecked()) {
            chip = QLatin1String(b.chip);
            path = b.file->text().trimmed();
            m_activeProgress = b.progress;
            break;
        }
    }
    if (path.isEmpty()) {
        MessageBoxDialog::critical(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QString title = tr("控制卡") + chip.toUpper();
    // The slot -1 turns into 0 in the upgrade command.
    report(upgrade(chip, QStringLiteral("ctrl"), 0, -1, path), title);
}

void UpgradeWidget::on_pushButtonUpgradeFrontPanel_clicked()
{
    QString path;
    if (ui->groupBoxFront->isChecked()) {
        path = ui->lineEditFront->text().trimmed();
        m_activeProgress = ui->progressBarFront;
    }
    if (path.isEmpty()) {
        MessageBoxDialog::critical(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QString title = tr("前面板") + QStringLiteral("MCU");
    report(upgrade(QStringLiteral("mcu"), QStringLiteral("front"), 0, -1, path), title);
}

// Anything but a checked MCU box counts as FPGA, so a chip word always results. The call also
// switches the active progress bar, so it has to come before upgrade.
QString UpgradeWidget::chooseCardChip(const CardSection &section, QString *path)
{
    const bool mcu = section.mcu->isChecked();
    *path = (mcu ? section.mcuFile : section.fpgaFile)->text().trimmed();
    m_activeProgress = mcu ? section.mcuProgress : section.fpgaProgress;
    return mcu ? QStringLiteral("mcu") : QStringLiteral("fpga");
}

void UpgradeWidget::upgradeBySlot(const CardSection &section)
{
    // Only the current card is upgraded, whatever else is selected.
    QListWidgetItem *item = section.list->currentItem();
    if (!item) {
        MessageBoxDialog::critical(this, tr("请选择要升级的板卡！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // This is the index stored by fillCardList, not the row: skipped or missing slots make the two
    // differ.
    const int slot = item->data(Qt::UserRole).toInt();
    QString path;
    const QString chip = chooseCardChip(section, &path);
    if (path.isEmpty()) {
        MessageBoxDialog::critical(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QString title = cardTitle(section.title, slot) + chip.toUpper();
    report(upgrade(chip, section.target, 0, slot, path), title);
}

void UpgradeWidget::upgradeByAddress(const CardSection &section)
{
    const QVariant data = section.address->currentData(Qt::UserRole);
    // An empty combo box gives invalid data; 0 lies outside 1 to 253, so the check below refuses
    // it.
    const int address = data.isValid() ? data.toInt() : 0;
    if (!isCardAddress(address)) {
        MessageBoxDialog::critical(this, tr("请选择要升级的板卡！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QString path;
    const QString chip = chooseCardChip(section, &path);
    if (path.isEmpty()) {
        MessageBoxDialog::critical(this, tr("请选择升级文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Address 5 becomes slot 4 here and 5 again in the upgrade command. Mode 255 does not skip the
    // tag check: the expected name still uses the card type looked up for that slot. The empty
    // title leaves just the result text in the box.
    report(upgrade(chip, section.target, 255, address - 1, path), QString());
}

void UpgradeWidget::selectAll(const CardSection &section)
{
    const bool all = section.all->isChecked();
    for (int row = 0; row < section.list->count(); ++row)
        section.list->item(row)->setSelected(all);
}

// An empty list never counts as fully selected. setChecked emits no clicked signal, so selectAll
// is not triggered in return.
void UpgradeWidget::followSelection(const CardSection &section)
{
    const int count = section.list->count();
    section.all->setChecked(count > 0 && section.list->selectedItems().size() == count);
}

void UpgradeWidget::browse(QLineEdit *file, const QString &filter)
{
    // The dialog starts from the path already in the field; a cancelled dialog returns an empty
    // string, and the field then keeps its text.
    const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), file->text(),
                                                      QStringLiteral("%1;;%2").arg(filter, tr("所有文件(*.*)")));
    if (!path.isEmpty())
        file->setText(path);
}

// The clicked box keeps the state the click gave it. Unchecking the only checked box thus leaves
// none, and the upgrade button then asks for a file.
void UpgradeWidget::keepOnlyCtrlChip(QGroupBox *clicked)
{
    for (QGroupBox *box : {ui->groupBoxCtrlCardMCU, ui->groupBoxCtrlCardFPGA, ui->groupBoxCtrlCardVODA}) {
        if (box != clicked)
            box->setChecked(false);
    }
}

void UpgradeWidget::on_pushButtonBrowserCtrlCardMCU_clicked()
{
    browse(ui->lineEditCtrlCardMCU, mcuFilter());
}

void UpgradeWidget::on_pushButtonBrowserCtrlCardFPGA_clicked()
{
    browse(ui->lineEditCtrlCardFPGA, fpgaFilter());
}

void UpgradeWidget::on_pushButtonBrowserCtrlCardVODA_clicked()
{
    browse(ui->lineEditCtrlCardVODA, vodaFilter());
}

void UpgradeWidget::on_groupBoxCtrlCardMCU_clicked()
{
    keepOnlyCtrlChip(ui->groupBoxCtrlCardMCU);
}

void UpgradeWidget::on_groupBoxCtrlCardFPGA_clicked()
{
    keepOnlyCtrlChip(ui->groupBoxCtrlCardFPGA);
}

void UpgradeWidget::on_groupBoxCtrlCardVODA_clicked()
{
    keepOnlyCtrlChip(ui->groupBoxCtrlCardVODA);
}

void UpgradeWidget::on_pushButtonUpgradeInputCard_clicked()
{
    upgradeBySlot(inputSection());
}

// The clicked box has already changed its own state, so flipping the other keeps exactly one of
// the two checked, provided the pair started that way. The programmatic change emits no clicked
// signal, so the two handlers do not call each other.
void UpgradeWidget::on_groupBoxInputCardMCU_clicked()
{
    ui->groupBoxInputCardFPGA->setChecked(!ui->groupBoxInputCardFPGA->isChecked());
}

void UpgradeWidget::on_groupBoxInputCardFPGA_clicked()
{
    ui->groupBoxInputCardMCU->setChecked(!ui->groupBoxInputCardMCU->isChecked());
}

void UpgradeWidget::on_pushButtonBrowserInputCardMCU_clicked()
{
    browse(ui->lineEditInputCardMCU, mcuFilter());
}

void UpgradeWidget::on_pushButtonBrowserInputCardFPGA_clicked()
{
    browse(ui->lineEditInputCardFPGA, fpgaFilter());
}

// clicked arrives after the box has changed, so selectAll reads the new state.
void UpgradeWidget::on_checkBoxAllInputCard_clicked()
{
    selectAll(inputSection());
}

void UpgradeWidget::on_listWidgetInputCard_itemClicked(QListWidgetItem *)
{
    followSelection(inputSection());
}

void UpgradeWidget::on_pushButtonUpgradeOutputCard_clicked()
{
    upgradeBySlot(outputSection());
}

// Works as the input card pair does: the boxes change in opposite directions.
void UpgradeWidget::on_groupBoxOutputCardMCU_clicked()
{
    ui->groupBoxOutputCardFPGA->setChecked(!ui->groupBoxOutputCardFPGA->isChecked());
}

void UpgradeWidget::on_groupBoxOutputCardFPGA_clicked()
{
    ui->groupBoxOutputCardMCU->setChecked(!ui->groupBoxOutputCardMCU->isChecked());
}

void UpgradeWidget::on_pushButtonBrowserOutputCardMCU_clicked()
{
    browse(ui->lineEditOutputCardMCU, mcuFilter());
}

void UpgradeWidget::on_pushButtonBrowserOutputCardFPGA_clicked()
{
    browse(ui->lineEditOutputCardFPGA, fpgaFilter());
}

void UpgradeWidget::on_checkBoxAllOutputCard_clicked()
{
    selectAll(outputSection());
}

void UpgradeWidget::on_listWidgetOutputCard_itemClicked(QListWidgetItem *)
{
    followSelection(outputSection());
}

void UpgradeWidget::on_pushButtonUpgradeInputCardAdv_clicked()
{
    upgradeByAddress(inputSection());
}

void UpgradeWidget::on_pushButtonUpgradeOutputCardAdv_clicked()
{
    upgradeByAddress(outputSection());
}

// The front panel is upgraded with the chip word "mcu" alone, hence the MCU filter.
void UpgradeWidget::on_pushButtonBrowserFront_clicked()
{
    browse(ui->lineEditFront, mcuFilter());
}
