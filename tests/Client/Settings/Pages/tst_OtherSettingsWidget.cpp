/*
 * Checks how the page reads and writes the Advance keys in QSettings, and how its preview box
 * works with the connected device. Each test logs in through its own SettingsPageFixture without
 * the main window and then shows the page by itself. The page is declared after the fixture, so it
 * is destroyed before the session closes.
 */
#include "SettingsPageFixture.h"

#include "Settings/OtherSettingsWidget.h"
#include "Startup/ClientStartup.h"

#include "ui_OtherSettingsWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QSettings>

class tst_OtherSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void emptyStoreWritesNothing();
    void previewFollowsTheDeviceSwitch();
    void matrixHidesThePreview();
    void englishIsStoredAsZero();
};

// No stored language: the page shows what start-up runs in.
void tst_OtherSettingsWidget::emptyStoreWritesNothing()
{
    SettingsPageFixture fixture;
    // Has to be set before open(), which first turns the preview flag off and then calls this, so
    // the flag ends up on.
    fixture.prepare = [](DeviceModel &m) { m.setPreviewFlag(true); };
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    OtherSettingsWidget page;
    // Repeated showing and hiding must not store anything; the key list at the end would reveal
    // it.
    for (int i = 0; i < 3; ++i) {
        page.show();
        page.hide();
    }
    showAndRead(&page);
    // The combo box index equals the language code; -1 is passed because no language is stored.
    const int code = ClientStartup::languageCode(-1, QLocale::system().name());
    QCOMPARE(page.form()->comboBoxLanguage->currentIndex(), code);
    QCOMPARE(page.form()->comboBoxLanguage->count(), 3);
    QVERIFY(page.form()->checkBoxPreview->isChecked());
    QVERIFY(!page.form()->checkBoxSaveLog->isChecked());
    QVERIFY(page.form()->widgetPreview->isVisible());
    // Compares the complete key list, so any Advance key written by merely showing the page fails
    // here.
    QCOMPARE(QSettings().allKeys(), (QStringList{"Communicate/CommunicateType", "Communicate/IP", "Communicate/Port"}));
}

void tst_OtherSettingsWidget::previewFollowsTheDeviceSwitch()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    // No prepare is set, so the flag stays off as open() left it.
    QVERIFY(!DeviceConfigManage::getInstance()->getPreviewFlag());
    OtherSettingsWidget page;
    showAndRead(&page);
    QCheckBox *preview = page.form()->checkBoxPreview;
    QVERIFY(!preview->isChecked());
    // Clicks near the left edge, since a check box reacts only over its indicator and label, which
    // may not reach the widget's centre. One click must change the store, the client's flag and
    // the device's model.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(8, preview->height() / 2));
    QVERIFY(preview->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("Advance/Preview")), QVariant(true));
    QVERIFY(DeviceConfigManage::getInstance()->getPreviewFlag());
    QVERIFY(fixture.model().previewFlag());

    QCheckBox *log = page.form()->checkBoxSaveLog;
    QTest::mouseClick(log, Qt::LeftButton, Qt::NoModifier, QPoint(8, log->height() / 2));
    QCOMPARE(QSettings().value(QStringLiteral("Advance/SaveLog")), QVariant(true));
}

void tst_OtherSettingsWidget::matrixHidesThePreview()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Matrix,
                          false),
             qPrintable(fixture.error()));
    OtherSettingsWidget page;
    showAndRead(&page);
    QVERIFY(!page.form()->widgetPreview->isVisible());
    QVERIFY(page.form()->widgetSaveLog->isVisible());
    // Hiding the preview part must not store a value for it either.
    QVERIFY(!QSettings().contains(QStringLiteral("Advance/Preview")));
}

void tst_OtherSettingsWidget::englishIsStoredAsZero()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    // Starts from 1 because toInt() also gives 0 for a missing key; without a stored 1, the last
    // check would pass even if the page wrote nothing.
    QSettings().setValue(QStringLiteral("Advance/Language"), 1);
    OtherSettingsWidget page;
    showAndRead(&page);
    QComboBox *combo = page.form()->comboBoxLanguage;
    QCOMPARE(combo->currentIndex(), 1);
    combo->setFocus();
    // One step up moves the selection from index 1 to 0.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentText(), QStringLiteral("English"));
    QCOMPARE(QSettings().value(QStringLiteral("Advance/Language")).toInt(), 0);
}

KR_CLIENT_TEST_MAIN(tst_OtherSettingsWidget)
#include "tst_OtherSettingsWidget.moc"
