// The custom EDID slots, the input EDIDs and the file store: the device
// library's calls against the emulator over loopback, the emulator's checks,
// its rights, its notification and its knobs, and the library's private
// temporary folder.

#include "ControlChannel.h"
#include "FrameClient.h"
#include "KestraneFixture.h"
#include "UploadManager.h"
#include "VodaCommunication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

// A well-formed EDID of blocks blocks: header, extension count, checksums.
QByteArray edidOf(int blocks)
{
    // Starts from zeros and fills in just what the checks look at, so the helpers below can break
    // one property at a time. An EDID block is 128 bytes; edidOf(2) is 256 bytes long.
    QByteArray edid(blocks * 128, '\0');
    edid.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    // Byte 126 counts the blocks after the first, hence the minus one: edidOf(1) stores 0,
    // edidOf(8) stores 7.
    edid[126] = char(blocks - 1);
    for (int b = 0; b < blocks; ++b) {
        // A different value per block keeps the blocks from being alike, so a comparison notices
        // blocks that were swapped or repeated. It must be set before the sum is taken.
        edid[b * 128 + 10] = char(b + 1);
        quint8 sum = 0;
        for (int i = 0; i < 127; ++i)
            sum = quint8(sum + quint8(edid.at(b * 128 + i)));
        // The last byte brings the block's sum to 0 modulo 256. For edidOf(1) the header adds up
        // to 1530, which is 250, the mark adds 1, so sum is 251 and the checksum 5. A sum of 0
        // gives 256, which the cast wraps to 0.
        edid[b * 128 + 127] = char(quint8(256 - sum));
    }
    return edid;
}

QByteArray badChecksum()
{
    // Byte 200 lies in the second block (200 - 128 = 72), so header, extension count and the first
    // block stay valid. The second block now sums to 1 instead of 0, and a check that stopped
    // after the first block would miss it.
    QByteArray edid = edidOf(2);
    edid[200] = char(edid.at(200) + 1);
    return edid;
}

QByteArray headerless()
{
    // The checksum is lowered by what byte 0 gained (5 - 0x12 wraps to 0xf3), so the block still
    // sums to 0 and the missing header is the one thing left to refuse.
    QByteArray edid = edidOf(1);
    edid[0] = 0x12;
    edid[127] = char(edid.at(127) - 0x12);
    return edid;
}

// One block that announces an extension that does not follow.
QByteArray missingExtension()
{
    // The count goes from 0 to 1 and the checksum from 5 to 4, which keeps the sum right. What
    // remains wrong is that byte 126 promises 256 bytes while 128 are there.
    QByteArray edid = edidOf(1);
    edid[126] = 1;
    edid[127] = char(edid.at(127) - 1);
    return edid;
}

// What a row of operations() gets to work with. It is filled by aggregate initialisation there, so
// the order of the fields matters. The fixture is held by reference and must outlive it.
struct Env
{
    KestraneFixture &fixture;
    DeviceConfigManage *device;
    QString folder;

    // Reaches the emulator's store directly, so a row can compare what was stored without trusting
    // the library's own answer.
    EdidStore &store() { return fixture.model().edidStore(); }
    QString file(const QByteArray &bytes)
    {
        // The counter is shared by all rows, as the folder is, so a later row gets a new name
        // instead of overwriting an earlier file.
        static int count = 0;
        const QString path = folder + QStringLiteral("/edid%1.bin").arg(++count);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        // The QFile is closed when it goes out of scope here, which flushes the bytes before the
        // caller hands the path to an upload.
        return path;
    }
};

using Case = std::function<void(Env &)>;

} // namespace

// Lets QtTest keep a Case in a data column. The macro has to stand outside any namespace, hence
// its place after the unnamed one.
Q_DECLARE_METATYPE(Case)

class tst_KestraneEdid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void operations_data();
    void operations();
    void rights_data();
    void rights();
    void renameIsToldToOthers();
    void renameSignalsOtherLibraries_data();
    void renameSignalsOtherLibraries();
    void malformedRenameIgnored();
    void knobs();
    void privateTemporaryFolder();

private:
    // One folder for the whole run, removed with the test object; tests that write into it must
    // choose names that do not clash.
    QTemporaryDir m_dir;
};

void tst_KestraneEdid::initTestCase()
{
    // A failure here makes QtTest skip the test functions, which would otherwise write to an
    // unusable path.
    QVERIFY(m_dir.isValid());
}

void tst_KestraneEdid::operations_data()
{
    QTest::addColumn<Case>("check");
    // The rows capture this pointer by value because they run after this function has returned.
    // The manager has no device from this test yet; operations() sets one before a row runs.
    UploadManager *up = UploadManager::getInstance();

    QTest::newRow("slot names") << Case([](Env &e) {
        QStringList names;
        QVERIFY(e.device->getCustomEdidNames(names));
        QCOMPARE(names.size(), EdidStore::SlotCount);
        QCOMPARE(names.first(), QStringLiteral("EDID1"));
    });
    QTest::newRow("rename") << Case([](Env &e) {
        QVERIFY(e.device->setCustomEdidName(2, QStringLiteral("Studio")));
        QCOMPARE(e.store().slotNames().at(2), QStringLiteral("Studio"));
        QStringList names;
        QVERIFY(e.device->getCustomEdidNames(names));
        QCOMPARE(names.at(2), QStringLiteral("Studio"));
    });
    QTest::newRow("rename cut to 32 bytes") << Case([](Env &e) {
        // U+00E9 takes two bytes in UTF-8, so 20 characters are 40 bytes and the cut at 32 leaves
        // 16. This tells a limit in bytes from one in characters.
        QVERIFY(e.device->setCustomEdidName(0, QString(20, QChar(0x00e9))));
        QCOMPARE(e.store().slotNames().at(0), QString(16, QChar(0x00e9)));
    });
    QTest::newRow("rename of a missing slot") << Case([](Env &e) {
        // Slots count from 0, so SlotCount itself is the first index that does not exist.
        QVERIFY(!e.device->setCustomEdidName(EdidStore::SlotCount, QStringLiteral("x")));
        QCOMPARE(e.device->lastError(), QStringLiteral("no such EDID slot"));
    });
    QTest::newRow("custom EDID") << Case([up](Env &e) {
        QVERIFY(up->uploadEdidCustom(1, e.file(edidOf(2))));
        QCOMPARE(e.store().slotEdid(1), edidOf(2));
    });
    QTest::newRow("custom EDID of eight blocks") << Case([up](Env &e) {
        // Eight blocks are exactly 1024 bytes, the largest size accepted; the row with 1025 bytes
        // below covers the other side of the limit.
        QVERIFY(up->uploadEdidCustom(7, e.file(edidOf(8))));
        QCOMPARE(e.store().slotEdid(7), edidOf(8));
    });
    QTest::newRow("custom EDID, missing slot") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdidCustom(-1, e.file(edidOf(1))));
        QCOMPARE(e.device->lastError(), QStringLiteral("no such EDID slot"));
    });
    QTest::newRow("custom EDID without header") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdidCustom(0, e.file(headerless())));
        QCOMPARE(e.device->lastError(), QStringLiteral("no EDID header"));
        // A refused upload must leave the slot as it was, not half written.
        QVERIFY(e.store().slotEdid(0).isEmpty());
    });
    QTest::newRow("custom EDID with a bad checksum") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdidCustom(0, e.file(badChecksum())));
        QCOMPARE(e.device->lastError(), QStringLiteral("bad EDID checksum"));
    });
    QTest::newRow("custom EDID missing its extension") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdidCustom(0, e.file(missingExtension())));
        QCOMPARE(e.device->lastError(), QStringLiteral("missing EDID extension blocks"));
    });
    QTest::newRow("custom EDID cut in a block") << Case([up](Env &e) {
        // 200 bytes are one whole block and 72 bytes of the next, so the size is no multiple of
        // 128.
        QVERIFY(!up->uploadEdidCustom(0, e.file(edidOf(2).left(200))));
        QCOMPARE(e.device->lastError(), QStringLiteral("bad EDID size"));
    });
    QTest::newRow("file above 1024 bytes never sent") << Case([up](Env &e) {
        // Emptied first so that the journal can hold nothing but this upload. Its absence there
        // shows that the library refused the file itself, without asking the device.
        e.fixture.emulator().clearJournal();
        QVERIFY(!up->uploadEdidCustom(0, e.file(edidOf(8) + QByteArray(1, '\0'))));
        QVERIFY(!e.fixture.emulator().journal().join(QLatin1Char(' ')).contains(QLatin1String("uploadEdidCustom")));
    });
    QTest::newRow("missing file") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdidCustom(0, e.folder + QStringLiteral("/none.bin")));
    });
    QTest::newRow("input EDID") << Case([up](Env &e) {
        QVERIFY(up->uploadEdid(0, e.file(edidOf(2))));
        QCOMPARE(e.store().portEdid(0), edidOf(2));
    });
    QTest::newRow("input EDID of a missing input") << Case([up](Env &e) {
        QVERIFY(!up->uploadEdid(999, e.file(edidOf(1))));
        QCOMPARE(e.device->lastError(), QStringLiteral("no such input"));
    });
    QTest::newRow("download of a missing file") << Case([up](Env &) {
        // Starts as false so that the call has to set it: a file that does not exist is an empty
        // result, not a failure.
        bool ok = false;
        QVERIFY(up->downloadData(QStringLiteral("Edid1.dat"), &ok).isEmpty());
        QVERIFY(ok);
    });
    QTest::newRow("upload and download") << Case([up](Env &e) {
        QVERIFY(up->uploadData(QStringLiteral("Edid3.dat"), edidOf(2)));
        bool ok = false;
        QCOMPARE(up->downloadData(QStringLiteral("Edid3.dat"), &ok), edidOf(2));
        QVERIFY(ok);
        QCOMPARE(e.store().file(QStringLiteral("Edid3.dat")), edidOf(2));
    });
    QTest::newRow("download refused") << Case([up](Env &e) {
        // The file exists, so the empty result can come from nothing but the refused call.
        // Together with ok this separates a failure from a missing file.
        e.store().plantFile(QStringLiteral("Edid1.dat"), edidOf(1));
        e.fixture.emulator().failNextCall(QStringLiteral("downloadData"));
        bool ok = true;
        QVERIFY(up->downloadData(QStringLiteral("Edid1.dat"), &ok).isEmpty());
        QVERIFY(!ok);
    });
    QTest::newRow("download of a bad name") << Case([up](Env &e) {
        bool ok = true;
        up->downloadData(QStringLiteral(".hidden"), &ok);
        QVERIFY(!ok);
        QCOMPARE(e.device->lastError(), QStringLiteral("bad file name"));
    });
    QTest::newRow("upload of a bad name") << Case([up](Env &e) {
        QVERIFY(!up->uploadData(QStringLiteral("../Edid1.dat"), edidOf(1)));
        QCOMPARE(e.device->lastError(), QStringLiteral("bad file name"));
        // Plain letters throughout, so it is the length of 65 that gets this name refused.
        QVERIFY(!up->uploadData(QString(65, QLatin1Char('a')), edidOf(1)));
    });
    QTest::newRow("upload above 64 KiB") << Case([up](Env &e) {
        // One byte over the limit is refused and exactly the limit is accepted, which pins the
        // boundary from both sides.
        QVERIFY(!up->uploadData(QStringLiteral("big.dat"), QByteArray(EdidStore::MaxFileSize + 1, 'x')));
        QCOMPARE(e.device->lastError(), QStringLiteral("file too large"));
        QVERIFY(up->uploadData(QStringLiteral("big.dat"), QByteArray(EdidStore::MaxFileSize, 'x')));
    });
    QTest::newRow("65th file") << Case([up](Env &e) {
        // Counts on from what the store already holds, so it ends at MaxFiles even if it did not
        // start empty. Planting goes straight to the store and spares a request per file.
        for (int i = e.store().fileNames().size(); i < EdidStore::MaxFiles; ++i)
            e.store().plantFile(QStringLiteral("f%1").arg(i), "x");
        QVERIFY(!up->uploadData(QStringLiteral("one-more"), "x"));
        QCOMPARE(e.device->lastError(), QStringLiteral("store full"));
        // A stored file may still be replaced.
        QVERIFY(up->uploadData(e.store().fileNames().first(), "y"));
    });
}

// Builds a new emulator and client for every row, so names and files stored by one row cannot
// reach the next. A failing check inside a row returns from the lambda alone; control comes back
// here and the cleanup still runs.
void tst_KestraneEdid::operations()
{
    QFETCH(Case, check);
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    UploadManager::getInstance()->setDevice(device);
    Env env{fixture, device, m_dir.path()};
    check(env);
    // The manager is a single instance that outlives this function, so the device is taken out
    // before the fixture goes.
    UploadManager::getInstance()->setDevice(nullptr);
}

void tst_KestraneEdid::rights_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QCborMap>("args");
    QTest::addColumn<bool>("allowed");
    // The arguments are well formed, with an existing slot or port and a valid EDID, so that a
    // refusal is due to the missing right and not to a bad value.
    QCborMap slotName;
    slotName.insert(QStringLiteral("slot"), 0);
    slotName.insert(QStringLiteral("name"), QStringLiteral("x"));
    QCborMap slotEdid;
    slotEdid.insert(QStringLiteral("slot"), 0);
    slotEdid.insert(QStringLiteral("edid"), edidOf(1));
    QCborMap portEdid;
    portEdid.insert(QStringLiteral("port"), 0);
    portEdid.insert(QStringLiteral("edid"), edidOf(1));
    QCborMap name;
    name.insert(QStringLiteral("name"), QStringLiteral("Edid1.dat"));
    QTest::newRow("getCustomEdidList") << "getCustomEdidList" << QCborMap() << true;
    QTest::newRow("setCustomEdidName") << "setCustomEdidName" << slotName << false;
    QTest::newRow("uploadEdidCustom") << "uploadEdidCustom" << slotEdid << false;
    QTest::newRow("uploadEdid") << "uploadEdid" << portEdid << false;
    QTest::newRow("downloadData") << "downloadData" << name << false;
}

void tst_KestraneEdid::rights()
{
    QFETCH(QString, op);
    QFETCH(QCborMap, args);
    QFETCH(bool, allowed);
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // The built-in account "web" lacks the device right.
    DeviceConfigManage *device = fixture.newClient(QStringLiteral("web"), QStringLiteral("web-emu"));
    QVERIFY2(device, qPrintable(fixture.error()));
    QString error;
    // Goes through the generic request instead of the named calls, so the answer compared is the
    // emulator's own.
    QCOMPARE(device->request(op, args, nullptr, &error), allowed);
    if (!allowed)
        QCOMPARE(error, QStringLiteral("permission denied"));
    // Slot 0 and input 0 are the targets used by the rows; they must still be in their initial
    // state after a refusal.
    QCOMPARE(fixture.model().edidStore().slotNames().at(0), QStringLiteral("EDID1"));
    QVERIFY(fixture.model().edidStore().slotEdid(0).isEmpty());
    QVERIFY(fixture.model().edidStore().portEdid(0).isEmpty());
}

void tst_KestraneEdid::renameIsToldToOthers()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    // A bare protocol client, used to see the notification as it travels, before any library
    // interprets it. It must be logged in before the rename, or there would be no session to tell.
    FrameClient other;
    QVERIFY(other.connectTo(fixture.port()));
    QVERIFY(other.login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));
    QVERIFY(device->setCustomEdidName(5, QStringLiteral("Hall")));
    const QCborMap ntf = other.waitNotification();
    QCOMPARE(ntf.value(QStringLiteral("ev")).toString(), QStringLiteral("syncCustomEdidName"));
    const QCborMap args = ntf.value(QStringLiteral("args")).toMap();
    QCOMPARE(args.value(QStringLiteral("slot")).toInteger(), 5);
    QCOMPARE(args.value(QStringLiteral("name")).toString(), QStringLiteral("Hall"));
}

void tst_KestraneEdid::renameSignalsOtherLibraries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("received");
    QTest::newRow("plain") << QStringLiteral("Hall") << QStringLiteral("Hall");
    // The others learn the name as the device keeps it.
    QTest::newRow("cut to 32 bytes") << QString(40, QLatin1Char('A')) << QString(32, QLatin1Char('A'));
    // A null and an empty QString compare equal, so this row holds whichever of the two comes
    // back.
    QTest::newRow("empty") << QString() << QString();
}

void tst_KestraneEdid::renameSignalsOtherLibraries()
{
    QFETCH(QString, name);
    QFETCH(QString, received);
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *renamer = fixture.newClient();
    QVERIFY2(renamer, qPrintable(fixture.error()));
    DeviceConfigManage *other = fixture.newClient();
    QVERIFY2(other, qPrintable(fixture.error()));
    // The spy must exist before the rename, since the signal can fire while that call is still
    // waiting.
    QSignalSpy spy(other, &DeviceConfigManage::syncCustomEdidName);

    QVERIFY(renamer->setCustomEdidName(6, name));
    // The in-process emulator may have told the other client already while
    // the renamer waited for its answer.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 6);
    QCOMPARE(spy.at(0).at(1).toString(), received);
    QStringList names;
    // Asks the device again through the second client, so the announced name and the listed one
    // are shown to agree.
    QVERIFY(other->getCustomEdidNames(names));
    QCOMPARE(names.at(6), received);
}

void tst_KestraneEdid::malformedRenameIgnored()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    QSignalSpy spy(device, &DeviceConfigManage::syncCustomEdidName);
    // Emits the model's signal directly, which gets past the checks a real rename would meet and
    // lets broken arguments reach the client.
    const auto send = [&fixture](const QCborMap &args) {
        emit fixture.model().changed(QStringLiteral("syncCustomEdidName"), args);
    };
    const QCborValue name(QStringLiteral("X"));
    // Four ways to be malformed: a negative slot, a slot given as text, no name, and a name that
    // is a number.
    send(QCborMap{{QStringLiteral("slot"), -1}, {QStringLiteral("name"), name}});
    send(QCborMap{{QStringLiteral("slot"), QStringLiteral("2")}, {QStringLiteral("name"), name}});
    send(QCborMap{{QStringLiteral("slot"), 2}});
    send(QCborMap{{QStringLiteral("slot"), 2}, {QStringLiteral("name"), 7}});
    // A good one behind them shows that the bad ones were read and dropped.
    send(QCborMap{{QStringLiteral("slot"), 3}, {QStringLiteral("name"), name}});
    QTRY_COMPARE(spy.count(), 1);
    // The count is 1 as soon as any one signal has arrived, so slot and name are what prove it was
    // the last message.
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("X"));
}

void tst_KestraneEdid::knobs()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    UploadManager *up = UploadManager::getInstance();
    up->setDevice(device);
    ControlChannel control(&fixture.emulator());

    // Hex may be given with spaces between the bytes; the replies below print it without them.
    QCOMPARE(control.execute(QStringLiteral("edidfile Edid2.dat 00 ff 12")), QStringLiteral("ok"));
    bool ok = false;
    QCOMPARE(up->downloadData(QStringLiteral("Edid2.dat"), &ok), QByteArray::fromHex("00ff12"));
    QCOMPARE(control.execute(QStringLiteral("file Edid2.dat")), QStringLiteral("00ff12"));
    QCOMPARE(control.execute(QStringLiteral("files")), QStringLiteral("Edid2.dat 3 bytes"));
    QVERIFY(control.execute(QStringLiteral("edidfile Edid2.dat 0g")).startsWith(QLatin1String("error: usage")));
    QCOMPARE(control.execute(QStringLiteral("edidfile-remove Edid2.dat")), QStringLiteral("ok"));
    QVERIFY(up->downloadData(QStringLiteral("Edid2.dat"), &ok).isEmpty());
    QVERIFY(ok);

    // The store is far from full here, so the refusal comes from the knob, and the same upload
    // passes once it is off.
    QCOMPARE(control.execute(QStringLiteral("store-full on")), QStringLiteral("ok"));
    QVERIFY(!up->uploadData(QStringLiteral("Edid4.dat"), edidOf(1)));
    QCOMPARE(control.execute(QStringLiteral("store-full off")), QStringLiteral("ok"));
    QVERIFY(up->uploadData(QStringLiteral("Edid4.dat"), edidOf(1)));

    QVERIFY(device->setCustomEdidName(3, QStringLiteral("Desk")));
    QVERIFY(control.execute(QStringLiteral("edid-slots")).contains(QLatin1String("slot 3 \"Desk\": empty")));
    const QString path = m_dir.filePath(QStringLiteral("port.bin"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(edidOf(1));
    // Closed by hand because f stays in scope; the bytes must be on disk before the upload reads
    // the path.
    f.close();
    QVERIFY(up->uploadEdid(1, path));
    QCOMPARE(control.execute(QStringLiteral("port-edid 1")), QString::fromLatin1(edidOf(1).toHex()));
    QVERIFY(ControlChannel::help().contains(QLatin1String("edidfile NAME HEX")));

    // The existing fault knob reaches the new operations.
    fixture.emulator().failNextCall(QStringLiteral("uploadEdid"));
    // The fault is used up by one call, so the identical upload fails first and then succeeds.
    QVERIFY(!up->uploadEdid(1, path));
    QVERIFY(up->uploadEdid(1, path));
    up->setDevice(nullptr);
}

void tst_KestraneEdid::privateTemporaryFolder()
{
    const QString cache = m_dir.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(cache));
    // Stays set for the rest of the process and moves the cache folder into m_dir, away from the
    // user's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const QString expected = QDir(cache + QStringLiteral("/Kestrane")).absolutePath();
    auto modeOf = [](const QString &path) {
        struct stat info;
        // lstat does not follow a link, so a link left in place would show its own mode and not
        // that of its target. A path that does not exist gives -1, which matches no mode.
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };

    QCOMPARE(VodaCommunication::getTemporaryDir(), expected);
    QCOMPARE(modeOf(expected), 0700);

    // A folder others may enter, with a file planted in it, is replaced.
    QVERIFY(QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::WriteOther | QFile::ExeOther));
    QFile planted(expected + QStringLiteral("/edid.bin"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    QCOMPARE(VodaCommunication::getTemporaryDir(), expected);
    QCOMPARE(modeOf(expected), 0700);
    QVERIFY(!QFile::exists(expected + QStringLiteral("/edid.bin")));

    // A link in its place goes; its target is left alone.
    QVERIFY(QDir(expected).removeRecursively());
    const QString target = m_dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(target, expected));
    QCOMPARE(VodaCommunication::getTemporaryDir(), expected);
    QVERIFY(!QFileInfo(expected).isSymLink());
    QCOMPARE(modeOf(expected), 0700);
    QVERIFY(QFileInfo(target).isDir());
}

QTEST_MAIN(tst_KestraneEdid)
#include "tst_KestraneEdid.moc"
