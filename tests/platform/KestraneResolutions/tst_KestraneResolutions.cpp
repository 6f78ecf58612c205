/*
 * Checks how a list of display resolutions is changed, refused and kept in step between an
 * emulated device, its clients and the ResolutionManager singleton. A request goes from a client
 * to the device, whose model is then compared with the list the manager holds and with the list
 * read back over the connection. The manager lives for the whole process, so its state carries
 * over from one test to the next, while the tests that need a device start a fixture of their own.
 * The remaining tests feed the list file parser and the device name rule directly, with no device
 * running.
 */
#include "KestraneFixture.h"

#include "ControlChannel.h"
#include "NetSdkCodec.h"
#include "ResolutionListFile.h"
#include "ResolutionManager.h"

#include <QBuffer>
#include <QCborArray>
#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

using NET_SDK::_RESOLUTION_INFO;

namespace {

// Fills in just the index and a name made from it, so record(5) is "R5". The other fields keep the
// defaults of the struct, which the device accepts as a valid timing; the bad records below start
// from this one and spoil a single property.
_RESOLUTION_INFO record(int index)
{
    _RESOLUTION_INFO r;
    r.index = index;
    r.name = QStringLiteral("R%1").arg(index);
    return r;
}

// What a list shows of each record: enough to tell two lists apart.
QStringList keys(const std::set<_RESOLUTION_INFO> &list)
{
    // The set is walked in its own order, so equal lists give equal string lists, and a failed
    // QCOMPARE can show readable text. Porches, sync values and totals are left out: a difference
    // in those alone goes unnoticed here.
    QStringList out;
    for (const _RESOLUTION_INFO &r : list)
        out << QStringLiteral("%1 %2 %3x%4 %5").arg(r.index).arg(r.name).arg(r.hActive).arg(r.vActive).arg(r.pixelClock);
    return out;
}

// Wraps one named value as the argument map of a request. An operation that takes no arguments, or
// a row that leaves them out on purpose, uses an empty QCborMap instead.
QCborMap arg(const char *key, const QCborValue &value)
{
    QCborMap map;
    map.insert(QLatin1String(key), value);
    return map;
}

// Writes by hand the bytes that ResolutionListFile::parse reads, so the parser is tested against a
// layout spelled out here. A field added to the format has to be added here at the same place.
QByteArray listFile(const std::set<_RESOLUTION_INFO> &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version fixes how Qt types such as QString are encoded. Without it the bytes
    // would follow the default of the Qt version in use.
    out.setVersion(QDataStream::Qt_5_13);
    // The header ends with the record count as a 32-bit integer. The casts matter: size() returns
    // a size_t, whose width depends on the platform.
    out << ResolutionListFile::Magic << ResolutionListFile::Version << qint32(list.size());
    for (const _RESOLUTION_INFO &r : list) {
        // There are no field names or separators in the stream, so order and width alone give each
        // value its meaning. The name and the pixel clock are written in their own types, the rest
        // as 32-bit integers.
        out << qint32(r.index) << r.name << qint32(r.timingMode) << qint32(r.hFrontPorch) << qint32(r.vFrontPorch)
            << qint32(r.hBackPorch) << qint32(r.vBackPorch) << qint32(r.hActive) << qint32(r.vActive)
            << qint32(r.hTotal) << qint32(r.vTotal) << qint32(r.hSyncWidth) << qint32(r.hSyncPolarity)
            << qint32(r.vSyncWidth) << qint32(r.vSyncPolarity) << r.pixelClock << qint32(r.refreshRate)
            << qint32(r.dClock) << qint32(r.mClock);
    }
    return bytes;
}

} // namespace

class tst_KestraneResolutions : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot. Qt Test runs slots in the order of declaration, and the later
    // tests change the list of the same singleton.
    void builtInListBeforeLogin()
    {
        // This test binary carries no resource: only the two fixed indexes.
        const auto items = ResolutionManager::getInstance()->items();
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(ResolutionManager::getInstance()->item(23).name, QStringLiteral("1920x1080@60Hz"));
        QCOMPARE(ResolutionManager::getInstance()->item(42).name, QStringLiteral("Custom"));
        // An unknown index gives a usable 1920x1080 at 60 Hz record rather than an error. The
        // index -1 is what tells a caller that nothing was found.
        const _RESOLUTION_INFO missing = ResolutionManager::getInstance()->item(7);
        QCOMPARE(missing.index, -1);
        QCOMPARE(missing.hActive, 1920);
        QCOMPARE(missing.vActive, 1080);
        QCOMPARE(missing.refreshRate, 60);
        QCOMPARE(missing.dClock, 4);
        QCOMPARE(missing.mClock, 22);
    }

    // Each operation: what it does, what it refuses, and who hears of it.
    void operations_data()
    {
        // The rows below stream their values in this column order, and operations() fetches them
        // by these names and types. A plain string literal in a row is stored as a QString.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QCborMap>("args");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("listSize"); // on the device afterwards
        QTest::addColumn<bool>("notified");

        // One more than the sum of its parts, so the size is still fine and the totals check is
        // the one that must refuse it.
        _RESOLUTION_INFO badTotal = record(5);
        badTotal.hTotal += 1;
        // The total is lowered by the same 1080 lines as the active height. The totals still add
        // up, which leaves the zero height as the reason for refusal.
        _RESOLUTION_INFO zeroSize = record(5);
        zeroSize.vActive = 0;
        zeroSize.vTotal -= 1080;
        // Each of these characters takes 3 bytes in UTF-8, so the name is 120 bytes long. The
        // device accepts the record and shortens the name, which operations() checks against 32
        // bytes.
        _RESOLUTION_INFO longName = record(5);
        longName.name = QString(40, QChar(0x4e2d));
        QCborArray duplicates;
        duplicates.append(NetSdkCodec::toCbor(record(1)));
        duplicates.append(NetSdkCodec::toCbor(record(1)));
        // The indexes 0 to 256 are all different, so the refusal comes from the number of records
        // and not from a duplicate.
        QCborArray many;
        for (int i = 0; i < 257; ++i)
            many.append(NetSdkCodec::toCbor(record(i)));

        // The device starts with 23 and 42.
        QTest::newRow("add") << "addResolution" << arg("resolution", NetSdkCodec::toCbor(record(5))) << true
                             << QString() << 3 << true;
        // Index 23 is already on the device, so the record takes its place and the size stays 2.
        // It still counts as a change that the other clients hear of.
        QTest::newRow("add replaces") << "addResolution" << arg("resolution", NetSdkCodec::toCbor(record(23)))
                                      << true << QString() << 2 << true;
        QTest::newRow("add long name") << "addResolution" << arg("resolution", NetSdkCodec::toCbor(longName))
                                       << true << QString() << 3 << true;
        QTest::newRow("add bad total") << "addResolution" << arg("resolution", NetSdkCodec::toCbor(badTotal))
                                       << false << "resolution totals do not add up" << 2 << false;
        QTest::newRow("add zero size") << "addResolution" << arg("resolution", NetSdkCodec::toCbor(zeroSize))
                                       << false << "bad resolution size" << 2 << false;
        QTest::newRow("add negative index") << "addResolution"
                                            << arg("resolution", NetSdkCodec::toCbor(record(-1))) << false
                                            << "bad resolution index" << 2 << false;
        QTest::newRow("add no record") << "addResolution" << QCborMap() << false << "bad arguments" << 2 << false;
        QTest::newRow("remove") << "removeResolution" << arg("index", 42) << true << QString() << 1 << true;
        QTest::newRow("remove missing") << "removeResolution" << arg("index", 9) << false << "no such resolution"
                                        << 2 << false;
        QTest::newRow("replace all") << "setResolutionList" << arg("resolutions", QCborArray{NetSdkCodec::toCbor(record(1))})
                                     << true << QString() << 1 << true;
        // An empty list is a valid replacement and clears the device, unlike a missing argument,
        // which is refused.
        QTest::newRow("replace empty") << "setResolutionList" << arg("resolutions", QCborArray()) << true
                                       << QString() << 0 << true;
        // Both records are identical, yet the request is refused and not merged. Reading them
        // straight into a std::set would hide the duplicate.
        QTest::newRow("replace duplicates") << "setResolutionList" << arg("resolutions", duplicates) << false
                                            << "duplicate resolution index" << 2 << false;
        QTest::newRow("replace 257") << "setResolutionList" << arg("resolutions", many) << false << "bad arguments"
                                     << 2 << false;
        // The custom timing is kept apart from the list: the request is accepted, but the list
        // keeps its two entries and nobody is notified.
        QTest::newRow("custom") << "setResolutionCustom" << arg("resolution", NetSdkCodec::toCbor(record(42)))
                                << true << QString() << 2 << false;
        QTest::newRow("custom bad") << "setResolutionCustom" << arg("resolution", NetSdkCodec::toCbor(badTotal))
                                    << false << "resolution totals do not add up" << 2 << false;
    }

    // Runs once per row with a fresh device and three clients: the one that acts, one that watches
    // and one without the right to change anything.
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QCborMap, args);
        QFETCH(bool, accepted);
        QFETCH(QString, error);
        QFETCH(int, listSize);
        QFETCH(bool, notified);
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *actor = fixture.newClient();
        DeviceConfigManage *observer = fixture.newClient();
        QVERIFY2(actor && observer, qPrintable(fixture.error()));
        DeviceConfigManage *weak = fixture.newClient(QStringLiteral("web"), QStringLiteral("web-emu"));
        QVERIFY2(weak, qPrintable(fixture.error()));

        // An account without the device right is refused and changes nothing.
        QString refusal;
        // Sent for the rows with bad arguments too, and the answer is still "permission denied":
        // the right is checked before the arguments are judged.
        QVERIFY(!weak->request(op, args, nullptr, &refusal));
        QCOMPARE(refusal, QStringLiteral("permission denied"));

        // Created after the clients have logged in and the refused request is over, so it counts
        // just what the actor's request causes. All clients feed the same manager, hence one
        // signal for each client that is told.
        QSignalSpy seen(ResolutionManager::getInstance(), &ResolutionManager::itemsChanged);
        QString reason;
        // For an accepted row the reason must stay empty, as the error column is then an empty
        // string.
        QCOMPARE(actor->request(op, args, nullptr, &reason), accepted);
        QCOMPARE(reason, error);
        QCOMPARE(int(fixture.model().resolutions().size()), listSize);
        for (const _RESOLUTION_INFO &r : fixture.model().resolutions())
            QVERIFY(r.name.toUtf8().size() <= 32);
        if (notified) {
            // The observer and the weak account hear of it, the actor does not.
            QTRY_COMPARE(seen.count(), 2);
            // The library mirrors the device's list, keeping the built-in 23 as
            // its first fill does.
            std::set<_RESOLUTION_INFO> expected = fixture.model().resolutions();
            // Used as a search key with nothing but the index set, which relies on the set being
            // ordered by index. In the row "replace all" the device holds 1 and the expected list
            // becomes 1 and 23; in "replace empty" it is 23 alone.
            _RESOLUTION_INFO builtIn;
            builtIn.index = ResolutionManager::BuiltInIndex;
            if (!expected.count(builtIn))
                expected.insert(ResolutionManager::getInstance()->item(ResolutionManager::BuiltInIndex));
            QCOMPARE(keys(ResolutionManager::getInstance()->items()), keys(expected));
        } else {
            // A further round trip and a pass of the event loop give a notification time to
            // arrive. Checking the count at once would pass even if one were on its way.
            QVERIFY(actor->request(QStringLiteral("heartbeat")));
            QCoreApplication::processEvents();
            QCOMPARE(seen.count(), 0);
        }
        if (op == QLatin1String("setResolutionCustom") && accepted)
            QCOMPARE(fixture.model().resolutionBook().customTiming().index, 42);

        // Reads the list back through the protocol, so encoding and decoding are covered as well
        // as the device's model.
        QCborValue list;
        QVERIFY(actor->request(QStringLiteral("getResolutionList"), QCborMap(), &list));
        std::set<_RESOLUTION_INFO> read;
        QVERIFY(NetSdkCodec::fromCborArray(list, read));
        QCOMPARE(keys(read), keys(fixture.model().resolutions()));
    }

    // Here the manager is the one that starts the changes, through the singleton client. Each
    // change has to reach the device's model, not just the manager's own list.
    void managerGoesThroughTheDevice()
    {
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *device = fixture.connectSingleton();
        QVERIFY2(device, qPrintable(fixture.error()));
        ResolutionManager *manager = ResolutionManager::getInstance();
        QVERIFY(manager->add(record(3), true));
        QCOMPARE(fixture.model().resolutions().count(record(3)), size_t(1));
        QVERIFY(manager->remove(3));
        // The entry went with the first call, so the second has nothing to remove and must report
        // failure.
        QVERIFY(!manager->remove(3));
        QCOMPARE(fixture.model().resolutions().count(record(3)), size_t(0));

        // An import replaces the whole list. The manager ends up with the two imported records
        // and, unlike in operations(), without the built-in 23.
        QVERIFY(manager->import(listFile({record(1), record(2)})));
        QCOMPARE(keys(manager->items()), keys(fixture.model().resolutions()));
        QCOMPARE(manager->items().size(), size_t(2));

        // A refused or failed import keeps both lists.
        fixture.emulator().setFault(QStringLiteral("setResolutionList"), 1, DeviceEmulator::Fault::Fail);
        // The file itself is valid; it is the device that fails the request. The manager must not
        // show record 5 when the device did not take it.
        QVERIFY(!manager->import(listFile({record(5)})));
        QCOMPARE(manager->items().size(), size_t(2));
        // The 32-bit fields of one record alone take 68 bytes, so 30 bytes end in the middle of
        // it.
        QVERIFY(!manager->import(listFile({record(5)}).left(30)));
        QCOMPARE(fixture.model().resolutions().size(), size_t(2));

        QVERIFY(device->setResolutionCustom(record(42)));
        QVERIFY(fixture.model().resolutionBook().hasCustomTiming());
        fixture.emulator().setFault(QStringLiteral("setResolutionCustom"), 1, DeviceEmulator::Fault::Fail);
        QVERIFY(!device->setResolutionCustom(record(42)));

        ControlChannel control(&fixture.emulator());
        // The quotes make the match cover the whole name, so "R20" would not do. The space after
        // 42 below does the same for the index.
        QVERIFY(control.execute(QStringLiteral("resolutions")).contains(QStringLiteral("\"R2\"")));
        QVERIFY(control.execute(QStringLiteral("custom-timing")).startsWith(QStringLiteral("42 ")));
    }

    void parserCutsNamesAndRefusesTrailingBytes()
    {
        _RESOLUTION_INFO r = record(1);
        // The name is 61 bytes in UTF-8. Ten characters take 30 bytes and an eleventh would make
        // 33, over the limit of 32, so ten remain.
        r.name = QString(20, QChar(0x4e2d)) + QStringLiteral("x");
        std::set<_RESOLUTION_INFO> list;
        QVERIFY(ResolutionListFile::parse(listFile({r}), &list));
        QCOMPARE(list.begin()->name, QString(10, QChar(0x4e2d)));
        // One byte after the last record is enough to refuse the file, even though the records
        // before it are complete.
        QVERIFY(!ResolutionListFile::parse(listFile({r}) + "x", &list));
    }

    // The one name rule for everything the device stores by name.
    void deviceNameCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString clef = QString::fromUcs4(U"\U0001D11E"); // 4 bytes, a surrogate pair
        QTest::newRow("fits") << QString(32, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
        QTest::newRow("ascii cut") << QString(40, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
        QTest::newRow("cjk at a character") << QString(11, QChar(0x4e2d)) << QString(10, QChar(0x4e2d));
        // 29 bytes and the 4 of the clef make 33. The 3 bytes left over are not filled with a part
        // of the character; it goes as a whole.
        QTest::newRow("pair kept whole") << QString(29, QLatin1Char('a')) + clef << QString(29, QLatin1Char('a'));
        // 28 and 4 bytes fill the 32 exactly, so the clef stays and the "b" after it is cut.
        QTest::newRow("pair fits") << QString(28, QLatin1Char('a')) + clef + QStringLiteral("b")
                                   << QString(28, QLatin1Char('a')) + clef;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("long") << QString(100000, QChar(0x4e2d)) << QString(10, QChar(0x4e2d));
    }

    void deviceNameCut()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString fitted = NET_SDK::fitDeviceName(name);
        QCOMPARE(fitted, expected);
        QVERIFY(fitted.toUtf8().size() <= NET_SDK::MaxDeviceNameBytes);
    }
};

QTEST_GUILESS_MAIN(tst_KestraneResolutions)
#include "tst_KestraneResolutions.moc"
