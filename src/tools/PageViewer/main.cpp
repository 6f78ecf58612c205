// page-viewer: logs in to a running device emulator with its default account
// and shows one page that the main window does not open, so the page can be
// tried by hand.

#include "AddInputClipDialog/AddInputClipDialog.h"
#include "AddInputGroupDialog/AddInputGroupDialog.h"
#include "BackupRestoreWidget/BackupRestoreWidget.h"
#include "Decoder/DecoderManageWidget.h"
#include "DetailedEdidWidget/DetailedEdidWidget.h"
#include "EdidManageWidget/EdidManageWidget.h"
// Resolution pages
#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "ResolutionManageWidget/ResolutionManageWidget.h"
#include "DeviceConfigManage.h"
#include "InputGroupManager.h"
#include "Peripherals/PeripheralsWidget.h"
#include "Startup/ClientStartup.h"
#include "UICanvasView.h"
#include "UpgradeWidget/UpgradeWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <functional>
#include <map>
#include <memory>

namespace {

using PageMaker = std::function<QWidget *()>;

// Maintenance: the clip dialog on the device's first input, at its size.
QWidget *maintenanceClipDialog()
{
    // Without inputs a default-constructed port is used, and qMax keeps a negative index from
    // reaching the dialog. The starting clip is the top left quarter: an input of 1920 x 1080
    // gives 960 x 540 at 0,0. The caller owns the returned dialog.
    const auto inputs = DeviceConfigManage::getInstance()->getInputCardPortList(false);
    const NET_SDK::_CARD_PORT_INFO first = inputs.empty() ? NET_SDK::_CARD_PORT_INFO() : *inputs.begin();
    auto *dialog = new AddInputClipDialog(qMax(0, first.portIndex), QSize(first.inputWidth, first.inputHeight));
    dialog->setClip(QRect(0, 0, first.inputWidth / 2, first.inputHeight / 2));
    return dialog;
}

// Maps the value of --page to a function that builds the page. Nothing is built until main calls
// that function, which matters because the pages need the application object and the data loaded
// after login. To add a page, add an entry here; the help and the error text pick it up through
// pageNames.
const std::map<QString, PageMaker> &pages()
{
    // A static local lives until the program ends, so the iterator main keeps into this table
    // stays valid while the page is shown.
    static const std::map<QString, PageMaker> table = {
        {QStringLiteral("backup"), [] { return new BackupRestoreWidget; }},
        {QStringLiteral("peripherals"), [] { return new PeripheralsWidget; }},
        {QStringLiteral("decoder"), [] { return new DecoderManageWidget; }},
        // Maintenance pages: firmware upgrade, the clip of the first input
        // over its preview tile, and a new input group.
        {QStringLiteral("upgrade"), [] { return new UpgradeWidget; }},
        {QStringLiteral("clip"), [] { return maintenanceClipDialog(); }},
        {QStringLiteral("group"), [] {
             // Refreshed before the dialog is constructed, so the constructor already finds the
             // manager in its new state.
             InputGroupManager::getInstance()->refresh();
             return new AddInputGroupDialog;
         }},
        // EDID pages: the slot list, and the detail page on input 0 with the
        // slot page's working file
        {QStringLiteral("edids"), [] { return new EdidManageWidget; }},
        {QStringLiteral("edid"), [] {
             auto *page = new DetailedEdidWidget;
             page->setEdidIndex(0);
             page->setWorkingFile(EdidManageWidget::workingFilePath());
             return page;
         }},
        // Resolution pages: the timing editor adding a resolution, and the
        // device's resolution list
        {QStringLiteral("resolution"), [] {
             auto *dialog = new DetailedResolutionDialog;
             dialog->setMode(0);
             dialog->setResolution(-1);
             return dialog;
         }},
        {QStringLiteral("resolutions"), [] { return new ResolutionManageWidget; }},
    };
    return table;
}

// std::map sorts its keys, so the names come out alphabetically, as in backup|clip|decoder,
// whatever their order in the table.
QString pageNames()
{
    QStringList names;
    for (const auto &entry : pages())
        names << entry.first;
    return names.join(QLatin1Char('|'));
}

} // namespace

// Looks the page up first, then logs in, shows the page and runs until the application quits. Exit
// code 2 means an unknown or missing page, 1 a failed connection, login or data request; otherwise
// the event loop's code is returned.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Both names must be set before settings are read: a QSettings built without arguments finds
    // its store by them.
    QCoreApplication::setOrganizationName(ClientStartup::organizationName());
    QCoreApplication::setApplicationName(ClientStartup::applicationName());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows one page against a running device emulator."));
    parser.addHelpOption();
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("The page: %1.").arg(pageNames()),
                                        QStringLiteral("name"));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Emulator address (default 127.0.0.1)."),
                                           QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Emulator port (default 5800)."),
                                        QStringLiteral("port"), QStringLiteral("5800"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Account (default wexor)."),
                                        QStringLiteral("name"), QStringLiteral("wexor"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Password (default the emulator's wexor-emu)."),
                                            QStringLiteral("password"), QStringLiteral("wexor-emu"));
    // The default -1 lies outside the three codes and so stands for "not given". Text that is no
    // number becomes 0 through toInt, which is English.
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("0 English, 1 simplified, 2 traditional Chinese "
                                                           "(default: the client's Language setting)."),
                                            QStringLiteral("code"), QStringLiteral("-1"));
    parser.addOptions({pageOption, addressOption, portOption, userOption, passwordOption, languageOption});
    // process() ends the program itself on --help or an unknown option, so the code below sees
    // parsed options.
    parser.process(app);
    // Styled and translated as the client shows its pages.
    ClientStartup::setUpApplication(parser.value(languageOption).toInt());

    QTextStream err(stderr);
    // Without --page the value is empty and matches no key, so a forgotten option and a misspelt
    // name both end here, before any connection is tried.
    const auto page = pages().find(parser.value(pageOption));
    if (page == pages().end()) {
        err << "page-viewer: --page " << pageNames() << " is needed\n";
        return 2;
    }

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    // The order matters: || stops at the first failure, so login is tried on an open connection
    // and device data is requested after a login. A port that is no number stops the chain before
    // connecting.
    if (!portOk || !device->connectTcpServer(parser.value(addressOption), port)
        || !device->Login(parser.value(userOption), parser.value(passwordOption)) || !device->getDevInfo(true)
        || !device->getInitData()) {
        err << "page-viewer: no login at " << parser.value(addressOption) << ':' << parser.value(portOption) << ": "
            << device->lastError() << '\n';
        return 1;
    }
    // Switched on after the login and the initial data have succeeded; the failure path above
    // leaves without it.
    device->setAutoHeart(true);

    // The canvas pages work on the current canvas manager, which a view brings.
    UICanvasView view;
    // The page is created here, after login and after the view, since constructors may already ask
    // for device data or the canvas manager. It has no parent, so the unique_ptr owns it.
    std::unique_ptr<QWidget> shown(page->second());
    shown->setWindowTitle(QStringLiteral("page-viewer: %1").arg(page->first));
    shown->show();
    const int code = app.exec();
    // Destroys the page while the connection and the view still exist. Left to the end of main,
    // its destructor would run after closeConnection.
    shown.reset();
    device->closeConnection();
    return code;
}
