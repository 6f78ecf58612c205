/*
 * Runs the login from the form to a ready device. The constructor restores the remembered user and
 * schedules the cleaning of the temporary picture folders. A click on OK runs login(), which
 * checks the input, opens the serial or TCP link, logs in and reads the device data in a fixed
 * order, each step needing the one before. Only a complete run stores the user and accepts the
 * dialog; a failed step shows a message and leaves the form open for another attempt.
 */
#include "Login/LoginWidget.h"

#include "ui_LoginWidget.h"

#include "Common/DialogForm.h"
#include "Communicate/CommunicateSettingDialog.h"
#include "Log/ClientLogging.h"
#include "Login/PasswordVault.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "NetSdkRules.h"
#include "VodaCommunication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTimer>

LoginWidget::LoginWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LoginWidget)
{
    ui->setupUi(this);
    ui->lineEditUsername->setText(tr("wexor"));
    // The validators filter typing: a name takes letters and digits only, so "ab1" passes and
    // "ab-1" does not; a password takes anything but spaces.
    ui->lineEditUsername->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), this));
    ui->lineEditPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), this));

    QSettings settings;
    settings.beginGroup(QStringLiteral("User"));
    const bool remember = settings.value(QStringLiteral("remember"), false).toBool();
    ui->checkBoxRemember->setChecked(remember);
    ui->lineEditUsername->setText(settings.value(QStringLiteral("name"), QStringLiteral("wexor")).toString());
    const QString stored = settings.value(QStringLiteral("pwd")).toString();
    settings.endGroup();
    // Only a password the secret store gives back is used; any other stored
    // value (a plain text of an older installation, say) is not a password.
    if (remember && !stored.isEmpty())
        ui->lineEditPassword->setText(PasswordVault::load(stored));

    // Runs from the event loop after 100 ms, not during construction. With this as context, the
    // call is dropped if the form is destroyed first.
    QTimer::singleShot(CleanDelayMs, this, [] { cleanTemporaryFolders(VodaCommunication::getTemporaryDir()); });
}

LoginWidget::~LoginWidget()
{
    // Frees only the structure of pointers; the controls are children of this widget and go with
    // it.
    delete ui;
}

bool LoginWidget::cleanTemporaryFolders(const QString &temporaryDir)
{
    qCDebug(lcClient) << "temp dir =" << temporaryDir;
    // The sub-paths begin with a slash, so an empty folder would turn into "/BKG/download" at the
    // root of the file system and files there would be deleted.
    if (temporaryDir.isEmpty() || !QDir::isAbsolutePath(temporaryDir)) {
        qCWarning(lcClient) << "temporary folder is not absolute; nothing cleaned";
        return false;
    }
    for (const QString &sub : {QStringLiteral("/BKG/download"), QStringLiteral("/BKG/temp")}) {
        // Folds doubled slashes: "/tmp/app/" gives "/tmp/app/BKG/temp".
        const QString path = QDir::cleanPath(temporaryDir + sub);
        QDir folder(path);
        if (!folder.exists()) {
            QDir().mkpath(path);
            continue;
        }
        // Hidden and system files are listed explicitly, as they would otherwise be left behind;
        // subfolders are not listed and stay.
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &file : files)
            QFile::remove(file.absoluteFilePath());
    }
    return true;
}

void LoginWidget::fail(const QString &text)
{
    MessageBoxDialog::critical(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
}

void LoginWidget::on_pushButtonOk_clicked()
{
    if (login())
        DialogForm::acceptHolder(this);
}

// Returns true only when every step succeeded. The calls block, so events are processed between
// them to keep the window painted.
bool LoginWidget::login()
{
    const QString name = ui->lineEditUsername->text().trimmed();
    const QString password = ui->lineEditPassword->text().trimmed();
    if (name.isEmpty()) {
        fail(tr("User name cannot be empty!"));
        ui->lineEditUsername->setFocus();
        return false;
    }

    QSettings settings;
    settings.beginGroup(QStringLiteral("Communicate"));
    if (!settings.contains(QStringLiteral("CommunicateType"))) {
        fail(tr("请先设置通讯方式！"));
        return false;
    }

    // Created after the input checks and alive until the function returns, whichever way it
    // leaves.
    MaskGuard mask(this, window());
    QCoreApplication::processEvents();

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // A connection left open by an earlier attempt (failed initial data) is
    // closed first, so that every attempt starts from a clean link.
    if (device->isConnected())
        device->closeConnection();

    // True selects the serial port, false TCP; for TCP, a missing address or port falls back to
    // the device defaults.
    if (settings.value(QStringLiteral("CommunicateType")).toBool()) {
        if (!device->openSerialPort(settings.value(QStringLiteral("SerialPort"), QString()).toString())) {
            fail(tr("打开串口失败！"));
            return false;
        }
    } else {
        const QString ip = settings.value(QStringLiteral("IP"), NET_SDK::defaultDeviceAddress()).toString();
        const int port = settings.value(QStringLiteral("Port"), NET_SDK::DefaultDevicePort).toInt();
        if (!device->connectTcpServer(ip, port)) {
            fail(tr("连接失败！"));
            return false;
        }
    }
    settings.endGroup();
    QCoreApplication::processEvents();

    if (!device->Login(name, password)) {
        device->closeConnection();
        fail(tr("用户登录失败！"));
        return false;
    }
    QCoreApplication::processEvents();
    NET_SDK::_NET_CFG netCfg;
    if (!device->getNetCfg(netCfg)) {
        device->closeConnection();
        fail(tr("获取数据失败！"));
        return false;
    }
    QCoreApplication::processEvents();
    if (!device->getDevInfo(true)) {
        device->closeConnection();
        fail(tr("获取数据失败！"));
        return false;
    }
    QCoreApplication::processEvents();
    // Unlike the failures above, this one leaves the link open; the next attempt closes it before
    // connecting.
    if (!device->getInitData()) {
        fail(tr("初始化数据失败！"));
        return false;
    }
    QCoreApplication::processEvents();
    // Comes last, so a name or password the device refused is never remembered.
    rememberUser();
    return true;
}

// Writes three outcomes: ticked and stored gives the marker in "pwd"; ticked without a working
// store gives an empty "pwd", so the next start shows only the name; unticked also gives an empty
// "pwd" and clears the secret.
void LoginWidget::rememberUser()
{
    const bool remember = ui->checkBoxRemember->isChecked();
    QString stored;
    if (remember) {
        // Without a secret store the password is not remembered at all.
        if (PasswordVault::store(ui->lineEditPassword->text()))
            stored = PasswordVault::storedMarker();
    }
    QSettings settings;
    settings.beginGroup(QStringLiteral("User"));
    // Must read the old "pwd" before it is overwritten below, since the marker is what tells that
    // there is a secret to clear.
    if (!remember && settings.value(QStringLiteral("pwd")).toString() == PasswordVault::storedMarker())
        PasswordVault::clear();
    settings.setValue(QStringLiteral("remember"), remember);
    settings.setValue(QStringLiteral("name"), ui->lineEditUsername->text());
    settings.setValue(QStringLiteral("pwd"), stored);
    settings.endGroup();
}

void LoginWidget::on_pushButtonSet_clicked()
{
    CommunicateSettingDialog dialog(this);
    dialog.exec();
}
