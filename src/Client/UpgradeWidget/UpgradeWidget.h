#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class FirmwareImage;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;

namespace Ui {
class UpgradeWidget;
}

// Firmware upgrade of the control card (MCU, FPGA, VODA), one input or
// output card (MCU or FPGA, by slot or, forced, by card address) and the
// front panel. An image is checked whole against its trailer and the part it
// is meant for before the device hears of it; then it goes out as the
// upgrade command, 1024-byte packets and the trailer.
class UpgradeWidget : public QWidget
{
    Q_OBJECT

public:
    // The card addresses a forced upgrade may name.
    static constexpr int FirstCardAddress = 1;
    static constexpr int LastCardAddress = 253;
    static bool isCardAddress(int address);

    // How long an MCU is given to restart on its new image.
    static constexpr int McuSettleMs = 10000;
    using SettleWait = std::function<void(int ms)>;
    // Replaces the wait after an MCU image (tests record it instead of
    // sitting through it); an empty function restores Helper::Sleep.
    static void setSettleWait(SettleWait wait);

    explicit UpgradeWidget(QWidget *parent = nullptr);
    ~UpgradeWidget() override;

    // Checks the image at path and sends it; true when the whole transfer
    // succeeded. value is the mode (0, or 255 forced); slot -1 for the
    // control card and the front panel.
    bool upgrade(const QString &chip, const QString &target, int value, int slot, const QString &path);

    // Fills the card lists from the device's card slot records.
    void refreshCards();

public slots:
    void on_pushButtonUpgradeCtrlCard_clicked();
    void on_pushButtonBrowserCtrlCardMCU_clicked();
    void on_pushButtonBrowserCtrlCardFPGA_clicked();
    void on_pushButtonBrowserCtrlCardVODA_clicked();
    void on_groupBoxCtrlCardMCU_clicked();
    void on_groupBoxCtrlCardFPGA_clicked();
    void on_groupBoxCtrlCardVODA_clicked();
    void on_pushButtonUpgradeInputCard_clicked();
    void on_groupBoxInputCardMCU_clicked();
    void on_groupBoxInputCardFPGA_clicked();
    void on_pushButtonBrowserInputCardMCU_clicked();
    void on_pushButtonBrowserInputCardFPGA_clicked();
    void on_checkBoxAllInputCard_clicked();
    void on_listWidgetInputCard_itemClicked(QListWidgetItem *item);
    void on_pushButtonUpgradeOutputCard_clicked();
    void on_groupBoxOutputCardMCU_clicked();
    void on_groupBoxOutputCardFPGA_clicked();
    void on_pushButtonBrowserOutputCardMCU_clicked();
    void on_pushButtonBrowserOutputCardFPGA_clicked();
    void on_checkBoxAllOutputCard_clicked();
    void on_listWidgetOutputCard_itemClicked(QListWidgetItem *item);
    void on_pushButtonUpgradeInputCardAdv_clicked();
    void on_pushButtonUpgradeOutputCardAdv_clicked();
    void on_pushButtonUpgradeFrontPanel_clicked();
    void on_pushButtonBrowserFront_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The widgets of the input or the output card section.
    struct CardSection
    {
        QString target;
        QString title;
        QListWidget *list = nullptr;
        QCheckBox *all = nullptr;
        QGroupBox *mcu = nullptr;
        QGroupBox *fpga = nullptr;
        QLineEdit *mcuFile = nullptr;
        QLineEdit *fpgaFile = nullptr;
        QProgressBar *mcuProgress = nullptr;
        QProgressBar *fpgaProgress = nullptr;
        QComboBox *address = nullptr;
    };
    CardSection inputSection() const;
    CardSection outputSection() const;

    void upgradeBySlot(const CardSection &section);
    void upgradeByAddress(const CardSection &section);
    // The chip word, file and progress bar of a section's checked chip box.
    QString chooseCardChip(const CardSection &section, QString *path);
    void selectAll(const CardSection &section);
    void followSelection(const CardSection &section);
    void fillCardList(const CardSection &section, bool input);
    void browse(QLineEdit *file, const QString &filter);
    // Unchecks the other control card boxes.
    void keepOnlyCtrlChip(QGroupBox *clicked);
    // The success or the failure box of an upgrade.
    void report(bool ok, const QString &title);

    bool readImage(const QString &path, FirmwareImage *image) const;
    // The name a part's image must carry and the part names its tag must
    // hold; false (logged) for a word the page does not know.
    bool expectedName(const QString &chip, const QString &target, int slot, QString *expected,
                      QString *minimum) const;
    bool sendVoda(const FirmwareImage &image);
    bool sendImage(const FirmwareImage &image, const QString &chip, const QString &target, int value, int slot);
    void setProgress(int value);

    Ui::UpgradeWidget *ui;
    // The progress bar of the section being upgraded; one of the form's.
    QProgressBar *m_activeProgress = nullptr;
    bool m_transferring = false;
};
