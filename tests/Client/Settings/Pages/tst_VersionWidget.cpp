/*
 * Checks the version table against the record that the emulated device holds, for both kinds of
 * device, and then for a failed read and for repeated refreshes. The page reads the device as it
 * is shown, so a failure or an answer to a box has to be armed before showAndRead.
 */
#include "SettingsPageFixture.h"

#include "Settings/VersionWidget.h"

#include "ui_VersionWidget.h"

#include <QPushButton>
#include <QTableWidget>

using namespace ClientTestDialogs;

namespace {
// Reads column 1 from top to bottom. Every row must have an item there, as the pointer is used
// without a check.
QStringList values(QTableWidget *table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, 1)->text();
    return texts;
}
} // namespace

class tst_VersionWidget : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void missingDeviceRecord();
    void refreshTwiceKeepsTheRows();
};

void tst_VersionWidget::rows_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("video-wall processor") << false << 8;
    // The matrix has one row fewer, because it shows no window count.
    QTest::newRow("matrix switcher") << true << 7;
}

void tst_VersionWidget::rows()
{
    QFETCH(bool, matrix);
    QFETCH(int, rowCount);
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(),
                          matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall, false),
             qPrintable(fixture.error()));
    VersionWidget page;
    showAndRead(&page);
    QTableWidget *table = page.form()->tableWidget;
    const NET_SDK::_DEV_INFO info = fixture.model().devInfo();
    // The order is that of the table's rows. The first value is the client's own version, and the
    // device's version gets a V in front.
    QStringList expected = {"V1.0.2", "V" + info.serverVersion, info.serialNumber,
                            QString::number(info.hdInputCount), QString::number(info.hdOutputCount),
                            QString::number(info.uhdInputCount), QString::number(info.uhdOutputCount)};
    // Brings the seven common values to eight for the video wall.
    if (!matrix)
        expected << QString::number(info.windowCount);
    QCOMPARE(table->rowCount(), rowCount);
    QCOMPARE(values(table), expected);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("控制软件："));
}

void tst_VersionWidget::missingDeviceRecord()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    // Opening may have read the device record already, so the count starts again and covers the
    // page alone.
    fixture.resetRequests();
    fixture.emulator().failNextCall("getDevInfo");
    VersionWidget page;
    BoxRecord box;
    answerBox(&box);
    showAndRead(&page);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("获取设备信息失败！"));
    // Without the record the table stops at two rows instead of eight.
    QCOMPARE(page.form()->tableWidget->rowCount(), 2);
    // The failed read is not repeated.
    QCOMPARE(fixture.requests("getDevInfo"), 1);
}

void tst_VersionWidget::refreshTwiceKeepsTheRows()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    VersionWidget page;
    showAndRead(&page);
    const QStringList first = values(page.form()->tableWidget);
    // A refresh has to replace the rows. If it appended them, two clicks would turn 8 rows into
    // 24.
    QTest::mouseClick(page.form()->pushButtonRefresh, Qt::LeftButton);
    QTest::mouseClick(page.form()->pushButtonRefresh, Qt::LeftButton);
    QCOMPARE(values(page.form()->tableWidget), first);
    QCOMPARE(page.form()->tableWidget->rowCount(), 8);
}

KR_CLIENT_TEST_MAIN(tst_VersionWidget)
#include "tst_VersionWidget.moc"
