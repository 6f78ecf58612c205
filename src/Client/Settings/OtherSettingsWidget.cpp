/*
 * Keeps the program's language, preview and log options in one settings group. loadSettings fills
 * the form each time the page is shown, and each user change is written immediately, followed by
 * the restart notice. Preview is the one option that also involves the device: its flag is read on
 * loading and set on a click.
 */
#include "Settings/OtherSettingsWidget.h"

#include "Common/AfterShow.h"

#include "Common/Notice.h"
#include "Startup/ClientStartup.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"

#include "ui_OtherSettingsWidget.h"

#include <QLocale>
#include <QSettings>

namespace {
const QString Group = QStringLiteral("Advance");
} // namespace

OtherSettingsWidget::OtherSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OtherSettingsWidget)
{
    ui->setupUi(this);
    // Adding the first entries moves the index from -1 to 0. With signals on, the slot that
    // setupUi connected by name would store language 0 over the user's choice.
    RallBlockSignal blocker(ui->comboBoxLanguage);
    // Each language in its own name, in every catalog alike.
    ui->comboBoxLanguage->addItems(
        {QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文")});
}

OtherSettingsWidget::~OtherSettingsWidget()
{
    delete ui;
}

void OtherSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { loadSettings(); });
}

void OtherSettingsWidget::loadSettings()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const bool previewSwitch = device->getPreviewFlag();
    // Only the language box needs blocking: its slot follows index changes, while the check boxes
    // use clicked, which setChecked does not emit.
    RallBlockSignal blocker(ui->comboBoxLanguage);
    QSettings settings;
    settings.beginGroup(Group);
    // Checked only when both the stored option, true by default, and the device flag are on: a
    // stored true with the flag off shows as unchecked.
    ui->checkBoxPreview->setChecked(settings.value(QStringLiteral("Preview"), true).toBool() && previewSwitch);
    // Without a stored choice, the language start-up picked by the same rule.
    const int code = ClientStartup::languageCode(settings.value(QStringLiteral("Language"), -1).toInt(),
                                                 QLocale::system().name());
    // Any code other than 1 or 2 falls back to entry 0, English.
    ui->comboBoxLanguage->setCurrentIndex(code == 1 || code == 2 ? code : 0);
    ui->checkBoxSaveLog->setChecked(settings.value(QStringLiteral("SaveLog"), false).toBool());
    settings.endGroup();
    ui->widgetPreview->setVisible(!device->isMatrix());
}

void OtherSettingsWidget::writeAdvance(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.beginGroup(Group);
    settings.setValue(key, value);
    settings.endGroup();
    // Writes the value out now instead of waiting for the settings' own delayed write.
    settings.sync();
}

void OtherSettingsWidget::confirmRestartNeeded()
{
    Notice::success(tr("重启软件后生效！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void OtherSettingsWidget::on_comboBoxLanguage_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    writeAdvance(QStringLiteral("Language"), ui->comboBoxLanguage->currentIndex());
    confirmRestartNeeded();
}

void OtherSettingsWidget::on_checkBoxPreview_clicked()
{
    const bool state = ui->checkBoxPreview->isChecked();
    writeAdvance(QStringLiteral("Preview"), state);
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // A matrix device gets no flag, in line with loadSettings, which hides the preview row for it;
    // the local option is stored either way.
    if (!device->isMatrix())
        device->setPreviewFlag(state);
    confirmRestartNeeded();
}

void OtherSettingsWidget::on_checkBoxSaveLog_clicked()
{
    writeAdvance(QStringLiteral("SaveLog"), ui->checkBoxSaveLog->isChecked());
    confirmRestartNeeded();
}
