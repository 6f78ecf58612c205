/*
 * Exports an emulated device's configuration through the backup page and restores it on a fresh
 * one, then compares the device's state and the order of the requests in the emulator's journal.
 * connect() prepares the device, the shared connection and the page, in that order; exportFile()
 * and restoreFile() then work the page's buttons and collect its message boxes. An empty list of
 * boxes means success. Other tests feed damaged files or make one request fail. They check that a
 * bad file changes nothing and that a restore stops at its first failure.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "BackupFile/BackupFile.h"
#include "BackupRestoreWidget/BackupRestoreWidget.h"

#include "DeviceConfigManage.h"
#include "InputGroupManager.h"
#include "MaintenanceArea.h"

#include "ui_BackupRestoreWidget.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace ClientTestDialogs;

namespace {

using ModalDriver = ModalAnswerer;

// Requests that change the device.
bool isWritingCall(const QString &entry)
{
    // A journal entry is the name of the request up to the first space, then its arguments. Names
    // starting with "get" and the four listed ones count as reading; whatever else appears counts
    // as a change, so a new reading request under another name would have to be listed here.
    const QString op = entry.section(QLatin1Char(' '), 0, 0);
    static const QStringList reading = {QStringLiteral("hello"), QStringLiteral("login"), QStringLiteral("heartbeat"),
                                        QStringLiteral("verify")};
    return !op.startsWith(QLatin1String("get")) && !reading.contains(op);
}

// Order and repeats are kept, since the tests compare sequences and count repeated requests.
QStringList ops(const QStringList &journal)
{
    QStringList out;
    for (const QString &entry : journal) {
        if (isWritingCall(entry))
            out << entry.section(QLatin1Char(' '), 0, 0);
    }
    return out;
}

// Two sets are compared by the bytes the file format gives them, which covers the fields the
// backup carries and no others. The writer has to be the one for the same set type, as Set is
// deduced from both arguments.
template<typename Set>
QByteArray bytesOf(const Set &set, QDataStream &(*writer)(QDataStream &, const Set &))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(BackupFile::StreamVersion);
    writer(out, set);
    return bytes;
}

NET_SDK::_WINDOW_INFO window(int group, int id, int layer, bool background, int source)
{
    NET_SDK::_WINDOW_INFO w;
    w.groupIndex = group;
    w.id = id;
    w.layer = layer;
    w.background = background;
    w.source = source;
    // The position follows from the id, so windows that got mixed up would differ in more than
    // their id.
    w.x = 100 * id;
    w.y = 50;
    w.width = 960;
    w.height = 540;
    w.name = QStringLiteral("win %1").arg(id);
    return w;
}

// A device whose configuration differs from the built-in one everywhere the
// file reaches.
void seed(DeviceModel &m)
{
    // A QVERIFY that fails in this helper marks the test as failed but returns from the helper
    // alone; the calling test goes on.
    MaintenanceArea &area = m.maintenance();
    NET_SDK::_INPUT_GROUP_INFO inputs;
    inputs.index = 3;
    inputs.name = QStringLiteral("Cameras");
    inputs.inputPorts = {1, 2, 5};
    NET_SDK::_INPUT_GROUP_INFO desks;
    desks.index = 5;
    desks.name = QStringLiteral("Desks");
    desks.inputPorts = {0, 7};
    QVERIFY(area.setInputGroupList({inputs, desks}).ok);
    NET_SDK::_SCENE_INFO scene;
    scene.index = 4;
    scene.groupIndex = 0;
    scene.name = QStringLiteral("Morning, all");
    if (!m.isMatrix())
        scene.windows = {window(0, 0, 1, false, 1), window(0, 3, 2, true, 2), window(0, 5, 3, false, 3)};
    QVERIFY(area.setSceneInfoList({scene}).ok);
    // A wall gets open windows with ids 1, 2 and 4, the first of them a background. Backgrounds
    // are left out at a restore, so two windows are expected later. A matrix gets scene data in
    // their place.
    if (!m.isMatrix()) {
        QVERIFY(m.openWindow(window(0, 1, 1, true, 0)).ok);
        QVERIFY(m.openWindow(window(0, 2, 2, false, 4)).ok);
        QVERIFY(m.openWindow(window(0, 4, 3, false, 6)).ok);
    } else {
        // Fourteen bytes are spelled out and the literal's closing zero is the fifteenth. CR LF,
        // zero and 0xFF inside the data show that it is carried by length and not as text.
        area.setSceneData(QByteArray("scene\r\ndata\0\x01\xff", 15));
    }
    QVERIFY(area.setFanSpeed(0).ok);
    QVERIFY(area.setExctrlBaudRate(9600).ok);
    QVERIFY(area.setLcdText(1, QStringLiteral("Hall A")).ok);
    QVERIFY(area.setLcdText(2, QStringLiteral("Floor 2")).ok);
    if (m.isMatrix())
        QVERIFY(area.setMatrixSplicing(true, 2, 3).ok);
}

} // namespace

class tst_BackupRestoreWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sceneCommandsAndRenumbering();
    void exportThenRestoreOnFreshDevice_data();
    void exportThenRestoreOnFreshDevice();
    void sceneQueryReply_data();
    void sceneQueryReply();
    void unreadGroupsStopTheExport();
    void damagedFileTouchesNothing_data();
    void damagedFileTouchesNothing();
    void failingStepStopsRestore_data();
    void failingStepStopsRestore();

private:
    // This name hides QObject::connect inside the class, so a signal connection made here would
    // need the qualified name.
    bool connect(DeviceModel::Kind kind, const std::function<void(DeviceModel &)> &prepare);
    QByteArray exportFile(const QString &path, QStringList *boxes);
    QStringList restoreFile(const QString &path);

    // The page is declared after the device and is therefore destroyed before it, the order
    // cleanup() also follows.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<BackupRestoreWidget> m_page;
};

// Relative paths resolve inside the test's own work directory from here on. A missing directory
// fails the whole run at once.
void tst_BackupRestoreWidget::initTestCase()
{
    QVERIFY(QDir::setCurrent(ClientTestEnv::path(QStringLiteral("work"))));
}

// Runs after each test and each data row. The page goes first because it uses the connection, the
// heartbeat is stopped before the connection closes, and the emulated device goes last.
void tst_BackupRestoreWidget::cleanup()
{
    m_page.reset();
    DeviceConfigManage::getInstance()->setAutoHeart(false);
    DeviceConfigManage::getInstance()->stopHeart();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
}

// Starts a device of the given kind, lets prepare change its model, logs in and shows the page.
// prepare may be null, which leaves the built-in configuration. It runs before the login, so the
// client meets the device already in its prepared state.
bool tst_BackupRestoreWidget::connect(DeviceModel::Kind kind, const std::function<void(DeviceModel &)> &prepare)
{
    m_page.reset();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device = std::make_unique<KestraneFixture>(kind);
    if (!m_device->start())
        return false;
    m_device->model().setPreviewFlag(false);
    if (prepare)
        prepare(m_device->model());
    // A fresh process: the library holds no groups until someone asks.
    InputGroupManager::getInstance()->clear();
    if (!m_device->connectSingleton())
        return false;
    // Without the heartbeat and with the journal emptied, what the journal holds later comes from
    // after the login.
    DeviceConfigManage::getInstance()->stopHeart();
    m_device->emulator().clearJournal();
    m_page = std::make_unique<BackupRestoreWidget>();
    m_page->show();
    return QTest::qWaitForWindowExposed(m_page.get());
}

// Presses the export button while a driver answers the file dialog with the path. The result is
// what lies on disk afterwards: empty if the file cannot be opened, and the old content if a
// failed export left an earlier file in place.
QByteArray tst_BackupRestoreWidget::exportFile(const QString &path, QStringList *boxes)
{
    ModalDriver driver;
    driver.filePath = path;
    click(m_page.get(), "pushButtonExport");
    if (boxes)
        *boxes = driver.boxes;
    // The page adds ".dat" to a name typed without it, so the file is looked for under the
    // completed name.
    QFile file(path.endsWith(QLatin1String(".dat")) ? path : path + QStringLiteral(".dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is typed into the field and no dialog completes it, so it must include the suffix. The
// boxes are returned in place of a status.
QStringList tst_BackupRestoreWidget::restoreFile(const QString &path)
{
    ModalDriver driver;
    QLineEdit *edit = m_page->findChild<QLineEdit *>(QStringLiteral("lineEditFile"));
    edit->clear();
    QTest::keyClicks(edit, path);
    click(m_page.get(), "pushButtonImport");
    return driver.boxes;
}

void tst_BackupRestoreWidget::sceneCommandsAndRenumbering()
{
    NET_SDK::_SCENE_INFO scene;
    scene.index = 4;
    scene.name = QStringLiteral("A");
    // Scene index 4 becomes 5, since scenes count from 1 in the text command.
    QCOMPARE(BackupRestoreWidget::sceneRenameCommand(scene), QByteArray("{Rename:2,5,A}\r\n"));
    QCOMPARE(BackupRestoreWidget::sceneQueryCommand(), QByteArray("{Qscene}\r\n"));

    scene.windows = {window(0, 0, 1, false, 1), window(0, 3, 2, true, 2), window(0, 5, 3, false, 3)};
    // Window 3 is the background and is dropped. Windows 0 and 5 are numbered 0 and 1 without a
    // gap, and their layers go down by one, from 1 and 3 to 0 and 2. The source of the last window
    // stays 3.
    const NET_SDK::_SCENE_INFO rebuilt = BackupRestoreWidget::withoutBackgroundWindows(scene);
    QCOMPARE(int(rebuilt.windows.size()), 2);
    QCOMPARE(rebuilt.windows.begin()->id, 0);
    QCOMPARE(rebuilt.windows.begin()->layer, 0);
    QCOMPARE(std::next(rebuilt.windows.begin())->id, 1);
    QCOMPARE(std::next(rebuilt.windows.begin())->layer, 2);
    QCOMPARE(std::next(rebuilt.windows.begin())->source, 3);
}

void tst_BackupRestoreWidget::exportThenRestoreOnFreshDevice_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::newRow("wall processor") << false;
    QTest::newRow("matrix switcher") << true;
}

void tst_BackupRestoreWidget::exportThenRestoreOnFreshDevice()
{
    QFETCH(bool, matrix);
    const DeviceModel::Kind kind = matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall;
    QVERIFY(connect(kind, seed));
    DeviceModel &a = m_device->model();
    // These are copies, not references: the first device is destroyed before the restore, and the
    // reference a must not be used after that.
    const auto groups = a.screenGroups();
    const auto scenes = a.scenes();
    const auto inputGroups = a.maintenance().inputGroups();
    const QByteArray sceneData = a.maintenance().sceneData();
    const NET_SDK::_NET_CFG net = a.netCfg();
    const NET_SDK::_DEV_INFO dev = a.devInfo();

    // Typed without suffix: the filter's ".dat" is appended.
    const QString path = ClientTestEnv::path(QStringLiteral("export")) + (matrix ? "/matrix" : "/wall");
    QStringList boxes;
    // Presses the button with a name lacking the suffix. No box may appear, and the file has to
    // start with the signature and version words.
    const QByteArray bytes = exportFile(path, &boxes);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(';')));
    QVERIFY(bytes.startsWith(QByteArray::fromHex("2022112501000004")));
    // The export only reads; the scene query is its one text command.
    QCOMPARE(ops(m_device->emulator().journal()), matrix ? QStringList{"sendData"} : QStringList());
    BackupFile::Contents written;
    // The file is decoded on its own before the restore, so a fault in the export is not mistaken
    // for one in the restore.
    QCOMPARE(BackupFile::read(bytes, matrix, &written), BackupFile::ReadResult::Ok);
    QCOMPARE(bytesOf(written.inputGroups, &BackupFile::writeInputGroupList),
             bytesOf(inputGroups, &BackupFile::writeInputGroupList));

    // The target takes the source's address: the source goes first.
    m_page.reset();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
    QVERIFY(connect(kind, nullptr));
    boxes = restoreFile(path + QStringLiteral(".dat"));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(';')));

    DeviceModel &b = m_device->model();
    QCOMPARE(bytesOf(b.screenGroups(), &BackupFile::writeScreenGroupList),
             bytesOf(groups, &BackupFile::writeScreenGroupList));
    // A matrix gets its scenes back unchanged. For a wall the background windows are taken out and
    // the rest renumbered, so the same conversion is applied to the expected scenes.
    std::set<NET_SDK::_SCENE_INFO> expectedScenes;
    for (const NET_SDK::_SCENE_INFO &scene : scenes)
        expectedScenes.insert(matrix ? scene : BackupRestoreWidget::withoutBackgroundWindows(scene));
    QCOMPARE(bytesOf(b.maintenance().inputGroups(), &BackupFile::writeInputGroupList),
             bytesOf(inputGroups, &BackupFile::writeInputGroupList));
    QCOMPARE(b.devInfo().fanSpeed, dev.fanSpeed);
    QCOMPARE(b.devInfo().exctrlBaudRate, 9600);
    QCOMPARE(b.netCfg().ip, net.ip);
    QCOMPARE(b.netCfg().port, net.port);
    const QStringList order = ops(m_device->emulator().journal());
    if (matrix) {
        QCOMPARE(b.maintenance().sceneData(), sceneData);
        QCOMPARE(b.scenes().size(), scenes.size());
        QCOMPARE(b.scenes().begin()->index, 4);
        QCOMPARE(b.scenes().begin()->name, QStringLiteral("Morning, all"));
        QCOMPARE(b.devInfo().lcdText, QStringLiteral("Hall A"));
        QCOMPARE(b.devInfo().lcdText2, QStringLiteral("Floor 2"));
        QCOMPARE(b.devInfo().splicingFlag, true);
        QCOMPARE(b.devInfo().splicingParam2, 3);
        // The matrix sequence is pinned in full: the recover flag opens it and the network
        // settings close it, with nothing sent after them. setLcdText appears twice because the
        // display has two lines.
        QCOMPARE(order, QStringList({"setRecoverFlag", "setInputGroupList", "uploadData", "sendData", "pollingScene",
                                     "setMatrixSplicing", "setLcdText", "setLcdText", "setFanSpeed",
                                     "setExctrlBaudRate", "setNetCfg"}));
    } else {
        QCOMPARE(bytesOf(b.scenes(), &BackupFile::writeSceneList), bytesOf(expectedScenes, &BackupFile::writeSceneList));
        // The background window is gone, the others one layer lower, ids kept.
        QCOMPARE(int(b.windows().size()), 2);
        // The device stacks what it opens; the order is what must survive.
        QCOMPARE(b.window(0, 2).source, 4);
        QCOMPARE(b.window(0, 4).source, 6);
        QVERIFY(b.window(0, 2).layer < b.window(0, 4).layer);
        QCOMPARE(order.first(), QStringLiteral("setRecoverFlag"));
        // For a wall only the fixed points are checked, as the number of requests depends on the
        // screen groups: one setScreenGroupInfo for each. Polling lists come before the scenes,
        // and the scenes before the windows.
        QCOMPARE(order.mid(order.size() - 3), QStringList({"setFanSpeed", "setExctrlBaudRate", "setNetCfg"}));
        QVERIFY(order.indexOf("setSceneInfoList") > order.lastIndexOf("pollingScene"));
        QVERIFY(order.indexOf("openWindow") > order.indexOf("setSceneInfoList"));
        QCOMPARE(order.count("setScreenGroupInfo"), int(groups.size()));
        QCOMPARE(order.count("openWindow"), 2);
    }

    // Exported again without a new login: what the device now holds.
    const QByteArray again = exportFile(path + QStringLiteral("-again"), &boxes);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(';')));
    BackupFile::Contents second;
    QCOMPARE(BackupFile::read(again, matrix, &second), BackupFile::ReadResult::Ok);
    QCOMPARE(bytesOf(second.scenes, &BackupFile::writeSceneList), bytesOf(b.scenes(), &BackupFile::writeSceneList));
    QCOMPARE(bytesOf(second.inputGroups, &BackupFile::writeInputGroupList),
             bytesOf(inputGroups, &BackupFile::writeInputGroupList));
}

// The device echoes the query before the scene data. The second row leaves out the line end that
// separates the two, so the data cannot be told from the echo and the export must fail.
void tst_BackupRestoreWidget::sceneQueryReply_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("exported");
    QTest::newRow("line end inside the data") << int(MaintenanceArea::SceneReplyForm::LineEndInside) << true;
    QTest::newRow("no line end after the echo") << int(MaintenanceArea::SceneReplyForm::NoLineEnd) << false;
}

void tst_BackupRestoreWidget::sceneQueryReply()
{
    QFETCH(int, form);
    QFETCH(bool, exported);
    // Both the data and the form of the reply are set before the login, through the prepare step
    // of connect().
    QVERIFY(connect(DeviceModel::Kind::Matrix, [form](DeviceModel &m) {
        m.maintenance().setSceneData(QByteArrayLiteral("abcdef"));
        m.maintenance().setSceneReplyForm(MaintenanceArea::SceneReplyForm(form));
    }));
    // An earlier export stays whole when this one fails.
    const QString path = ClientTestEnv::path(QStringLiteral("query")) + QStringLiteral("/scene.dat");
    // The file is closed before the export, so that its text is on disk and the comparison
    // afterwards shows whether the page replaced it.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    QStringList boxes;
    const QByteArray bytes = exportFile(path, &boxes);
    if (!exported) {
        QCOMPARE(boxes, QStringList{QStringLiteral("导出配置文件失败！")});
        QCOMPARE(bytes, QByteArray("earlier"));
        return;
    }
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(';')));
    BackupFile::Contents contents;
    QCOMPARE(BackupFile::read(bytes, true, &contents), BackupFile::ReadResult::Ok);
    // The data is everything after the echo, its own CR LF included.
    QCOMPARE(contents.sceneData, QByteArray("abc\r\ndef"));
}

void tst_BackupRestoreWidget::unreadGroupsStopTheExport()
{
    QVERIFY(connect(DeviceModel::Kind::Wall, seed));
    const QString path = ClientTestEnv::path(QStringLiteral("groups")) + QStringLiteral("/file.dat");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    // connect() has cleared the client's copy of the input groups, so the export must ask the
    // device for them, and that request fails. A single box and an untouched earlier file are
    // expected.
    m_device->emulator().setFault(QStringLiteral("getInputGroupList"), 1, DeviceEmulator::Fault::Fail);
    QStringList boxes;
    // A file without the groups would delete them on the device at its restore.
    QCOMPARE(exportFile(path, &boxes), QByteArray("earlier"));
    QCOMPARE(boxes, QStringList{QStringLiteral("导出配置文件失败！")});
}

void tst_BackupRestoreWidget::damagedFileTouchesNothing_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("box");
    const QString invalid = QStringLiteral("不是有效的备份文件！");
    for (bool matrix : {false, true}) {
        const char *kind = matrix ? "matrix" : "wall";
        // Values from 0 up are lengths to keep, negative ones count from the end: -1 drops the
        // last byte, -9 the last nine. The places 0 to 8 lie in and around the two header words.
        for (int at : {0, 3, 4, 7, 8, 40, 200, -9, -1})
            QTest::newRow(qPrintable(QStringLiteral("%1 cut at %2").arg(kind).arg(at))) << matrix << "cut" << at << invalid;
        // The bytes picked are 0 for the signature, 7 for the low byte of the version and 11 for
        // the low byte of the machine type, which follows the eight header bytes. Each has its own
        // message.
        QTest::newRow(qPrintable(QStringLiteral("%1 signature").arg(kind))) << matrix << "byte" << 0 << invalid;
        QTest::newRow(qPrintable(QStringLiteral("%1 version").arg(kind))) << matrix << "byte" << 7 << QStringLiteral("备份文件版本不匹配！");
        QTest::newRow(qPrintable(QStringLiteral("%1 machine type").arg(kind))) << matrix << "byte" << 11 << QStringLiteral("机型不匹配！");
        QTest::newRow(qPrintable(QStringLiteral("%1 huge last count").arg(kind))) << matrix << "huge" << 0 << invalid;
        QTest::newRow(qPrintable(QStringLiteral("%1 foreign file").arg(kind))) << matrix << "foreign" << 0 << invalid;
        QTest::newRow(qPrintable(QStringLiteral("%1 other device kind").arg(kind))) << matrix << "kind" << 0 << QStringLiteral("机型不匹配！");
    }
    QTest::newRow("matrix scene name with a brace") << true << "name" << 0 << invalid;
}

void tst_BackupRestoreWidget::damagedFileTouchesNothing()
{
    QFETCH(bool, matrix);
    QFETCH(QString, damage);
    QFETCH(int, at);
    QFETCH(QString, box);
    const DeviceModel::Kind kind = matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall;
    QVERIFY(connect(kind, seed));
    const QString path = ClientTestEnv::path(QStringLiteral("damaged")) + QStringLiteral("/file.dat");
    // The rows share one path, so a file left by the previous row could otherwise pass for this
    // row's export.
    QFile::remove(path);
    QByteArray bytes = exportFile(path, nullptr);
    QVERIFY(!bytes.isEmpty());
    if (damage == QLatin1String("cut")) {
        bytes.truncate(at >= 0 ? at : bytes.size() + at);
    } else if (damage == QLatin1String("byte")) {
        // Flipping one bit changes the byte whatever it was; a version byte of 4 becomes 0x14.
        bytes[at] = char(bytes.at(at) ^ 0x10);
    } else if (damage == QLatin1String("huge")) {
        // The matrix tail's routing map or the window list: its count last.
        BackupFile::Contents c;
        QCOMPARE(BackupFile::read(bytes, matrix, &c), BackupFile::ReadResult::Ok);
        c.windows.clear();
        c.routes.clear();
        bytes = BackupFile::write(c, matrix);
        bytes.chop(4);
        bytes.append(QByteArray::fromHex("7fffffff"));
    } else if (damage == QLatin1String("foreign")) {
        bytes = QByteArrayLiteral("\x89PNG\r\n\x1a\n not a backup at all");
    } else if (damage == QLatin1String("kind")) {
        BackupFile::Contents c;
        QCOMPARE(BackupFile::read(bytes, matrix, &c), BackupFile::ReadResult::Ok);
        // The file gets another machine type and also the layout of the other kind. The expected
        // message is the one about the machine type, so that check has to come before the
        // differing tail is reported as invalid.
        c.dev.machineType += 1;
        bytes = BackupFile::write(c, !matrix);
    } else if (damage == QLatin1String("name")) {
        BackupFile::Contents c;
        QCOMPARE(BackupFile::read(bytes, matrix, &c), BackupFile::ReadResult::Ok);
        // Index 9 is new, so the set accepts the scene. In the rename command this name would give
        // {Rename:2,10,x}{Upgrade:1}, two commands in place of one, and the file is therefore
        // refused as a whole.
        NET_SDK::_SCENE_INFO scene = *c.scenes.begin();
        scene.index = 9;
        scene.name = QStringLiteral("x}{Upgrade:1");
        c.scenes.insert(scene);
        bytes = BackupFile::write(c, matrix);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const auto groupsBefore = m_device->model().screenGroups();
    // Exporting from a matrix sends a text command that counts as a change. Clearing the journal
    // here lets the empty list expected below speak for the restore alone.
    m_device->emulator().clearJournal();

    QCOMPARE(restoreFile(path), QStringList{box});
    QCOMPARE(ops(m_device->emulator().journal()), QStringList());
    QCOMPARE(m_device->model().screenGroups().size(), groupsBefore.size());
    // Two input groups come from seed(); the same number afterwards shows that none were added or
    // removed.
    QCOMPARE(int(m_device->model().maintenance().inputGroups().size()), 2);
}

// nth says which request of that name fails, so "openWindow" with 2 lets the first window through.
// The last row drops the link instead of refusing, and the page must report it with the same
// message.
void tst_BackupRestoreWidget::failingStepStopsRestore_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("fault");
    const int fail = int(DeviceEmulator::Fault::Fail);
    const int drop = int(DeviceEmulator::Fault::Drop);
    QTest::newRow("recover flag") << "setRecoverFlag" << 1 << fail;
    QTest::newRow("input groups") << "setInputGroupList" << 1 << fail;
    QTest::newRow("second screen group") << "setScreenGroupInfo" << 2 << fail;
    QTest::newRow("current group") << "setCurrentGroupIndex" << 1 << fail;
    QTest::newRow("polling") << "pollingScene" << 1 << fail;
    QTest::newRow("scenes") << "setSceneInfoList" << 1 << fail;
    QTest::newRow("second window") << "openWindow" << 2 << fail;
    QTest::newRow("fan speed") << "setFanSpeed" << 1 << fail;
    QTest::newRow("baud rate") << "setExctrlBaudRate" << 1 << fail;
    QTest::newRow("network") << "setNetCfg" << 1 << fail;
    QTest::newRow("link lost at a window") << "openWindow" << 1 << drop;
}

// A seeded wall is exported and then replaced by a fresh one, as in the full restore test. The
// fault is set after connect(), so it is the restore that runs into it.
void tst_BackupRestoreWidget::failingStepStopsRestore()
{
    QFETCH(QString, op);
    QFETCH(int, nth);
    QFETCH(int, fault);
    QVERIFY(connect(DeviceModel::Kind::Wall, seed));
    const QString path = ClientTestEnv::path(QStringLiteral("failing")) + QStringLiteral("/file.dat");
    QFile::remove(path);
    QVERIFY(!exportFile(path, nullptr).isEmpty());
    m_page.reset();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
    QVERIFY(connect(DeviceModel::Kind::Wall, nullptr));
    m_device->emulator().setFault(op, nth, DeviceEmulator::Fault(fault));

    // One box, not one for each step left undone.
    QCOMPARE(restoreFile(path), QStringList{QStringLiteral("导入配置文件失败！")});
    const QStringList order = ops(m_device->emulator().journal());
    // The failing request is the last one the device saw.
    QCOMPARE(order.last(), op);
    // Exactly nth requests of this name means that the failed one was not tried again. Reading
    // requests are not part of this list.
    QCOMPARE(order.count(op), nth);
    if (op != QLatin1String("setRecoverFlag"))
        QCOMPARE(order.first(), QStringLiteral("setRecoverFlag"));
    // What came before stays applied: the groups are gone from a fresh device
    // unless the restore got as far as setting them.
    if (op == QLatin1String("setFanSpeed"))
        QCOMPARE(int(m_device->model().windows().size()), 2);
}

KR_CLIENT_TEST_MAIN(tst_BackupRestoreWidget)
#include "tst_BackupRestoreWidget.moc"
