#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"

#include "Decoder/DecoderLogin.h"
#include "Decoder/StreamUriTemplates.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "Decoder/VideoSourceConfigWidget.h"

#include "DecoderEmulator.h"
#include "Mirandel/DecoderCommunication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

using namespace ClientTestDialogs;
namespace pb = com::qz::protobuf;

class VideoSourceEditorTest : public QObject
{
    Q_OBJECT

private:
    template<typename T>
    static T* field(VideoSourceConfigDialog& dialog, const char* name)
    {
        return dialog.form()->findChild<T*>(QLatin1String(name));
    }

    static void type(VideoSourceConfigDialog& dialog, const char* name, const QString& text)
    {
        QLineEdit* edit = field<QLineEdit>(dialog, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    }

    // Runs the dialog, presses OK and answers the box it shows; empty when none.
    static QString pressOk(VideoSourceConfigDialog& dialog)
    {
        BoxRecord box;
        answerBox(&box, &dialog);
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(field<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton); });
        QTimer::singleShot(2000, &dialog, [&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        const int result = dialog.exec();
        return result == QDialog::Accepted ? QString() : box.text;
    }

private slots:
    void templates_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::newRow("HIKVISION") << 1 << "U" << ""
                                   << "rtsp://U:@192.0.2.64:554/h264/ch1/main/av_stream"
                                   << "rtsp://U:@192.0.2.64:554/h264/ch1/sub/av_stream";
        QTest::newRow("XIONGMAI") << 7 << "U" << "pw"
                                  << "rtsp://192.0.2.64:554/user=U&password=pw&channel=1&stream=0.sdp?real_stream"
                                  << "rtsp://192.0.2.64:554/user=U&password=pw&channel=1&stream=1.sdp?real_stream";
        QTest::newRow("userinfo encoded") << 1 << "a:b" << "p@s&w"
                                          << "rtsp://a%3Ab:p%40s&w@192.0.2.64:554/h264/ch1/main/av_stream"
                                          << "rtsp://a%3Ab:p%40s&w@192.0.2.64:554/h264/ch1/sub/av_stream";
        QTest::newRow("query form encoded") << 7 << "U" << "p@s&w=1?#"
                                            << "rtsp://192.0.2.64:554/user=U&password=p%40s%26w%3D1%3F%23&channel=1&stream=0.sdp?real_stream"
                                            << "rtsp://192.0.2.64:554/user=U&password=p%40s%26w%3D1%3F%23&channel=1&stream=1.sdp?real_stream";
        QTest::newRow("OTHER") << 12 << "U" << "" << "" << "";
    }

    void templates()
    {
        QFETCH(int, type);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        const StreamUriTemplates::Camera camera{QStringLiteral("192.0.2.64"), user, password, 554};
        QCOMPARE(StreamUriTemplates::build(type, true, camera), main);
        QCOMPARE(StreamUriTemplates::build(type, false, camera), sub);
    }

    void typeSwitchStates()
    {
        VideoSourceConfigDialog dialog(nullptr);
        QComboBox* types = field<QComboBox>(dialog, "comboBoxDeviceType");
        QLineEdit* main = field<QLineEdit>(dialog, "lineEditMainStreamURI");
        QCOMPARE(types->count(), 13);
        QCOMPARE(types->currentIndex(), 0);
        QVERIFY(field<QPushButton>(dialog, "pushButtonSearch")->isEnabled());
        QVERIFY(!main->isEnabled());
        QVERIFY(main->text().isEmpty());

        types->setCurrentIndex(1);
        type(dialog, "lineEditIP", QStringLiteral("192.0.2.64"));
        type(dialog, "lineEditUserName", QStringLiteral("U"));
        field<QSpinBox>(dialog, "spinBoxMediaPort")->setValue(554);
        emit field<QSpinBox>(dialog, "spinBoxMediaPort")->editingFinished();
        const QString built = QStringLiteral("rtsp://U:@192.0.2.64:554/h264/ch1/main/av_stream");
        QCOMPARE(main->text(), built);
        QCOMPARE(field<QLineEdit>(dialog, "lineEditPassword")->echoMode(), QLineEdit::Password);
        types->setCurrentIndex(12);
        QCOMPARE(main->text(), built);
        QVERIFY(main->isEnabled());
        types->setCurrentIndex(0);
        QCOMPARE(main->text(), built);
        QVERIFY(!main->isEnabled());
        QVERIFY(field<QPushButton>(dialog, "pushButtonSearch")->isEnabled());
    }

    void okChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name first") << "" << "bad" << "设备名称不能为空！";
        QTest::newRow("address before length") << QString(30, QLatin1Char('a')) << "bad" << "IP 地址无效！";
        QTest::newRow("seven CJK characters") << "摄像机一二三四" << "192.0.2.1" << "";
        QTest::newRow("eight CJK characters") << "摄像机一二三四五" << "192.0.2.1" << "设备名称超出最大长度！";
    }

    void okChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, message);
        VideoSourceConfigDialog dialog(nullptr);
        field<QLineEdit>(dialog, "lineEditName")->setText(name);
        field<QLineEdit>(dialog, "lineEditIP")->setText(address);
        QCOMPARE(pressOk(dialog), message);
        if (!message.isEmpty())
            return;
        const pb::VideoSource stored = dialog.videoSource();
        QCOMPARE(QString::fromStdString(stored.name()), name);
        // A new source takes the ports the form starts with, as shown.
        QCOMPARE(stored.mediaport(), 8000);
        QCOMPARE(stored.onvifport(), 80);
        QCOMPARE(int(stored.transfermode()), 0);
    }

    void hiddenFieldsSurviveOk()
    {
        pb::VideoSource source;
        source.set_name("Cam");
        source.set_addr("192.0.2.9");
        source.set_devicetype(pb::DeviceType(13));
        source.set_mediaport(0);
        source.set_transfermode(2);
        source.set_param8(7);
        source.set_param12(12);
        source.set_param13(13);
        VideoSourceConfigDialog dialog(nullptr);
        dialog.setVideoSource(source);
        QCOMPARE(pressOk(dialog), QString());
        const pb::VideoSource kept = dialog.videoSource();
        QCOMPARE(int(kept.devicetype()), 13);
        QCOMPARE(kept.mediaport(), 0);
        QCOMPARE(kept.transfermode(), 2);
        QCOMPARE(kept.param8(), 7);
        QCOMPARE(kept.param12(), 12);
        QCOMPARE(kept.param13(), 13);
    }

    void searchListsOnlyOnvif()
    {
        DecoderEmulator decoder;
        QVERIFY(decoder.start(QHostAddress(QStringLiteral("127.23.200.2")), 0));
        QSettings().setValue(QStringLiteral("Decoder/Port"), decoder.port());
        QVERIFY(DecoderLogin::connect(QStringLiteral("127.23.200.2")));
        VideoSourceConfigDialog dialog(nullptr);
        QTest::mouseClick(field<QPushButton>(dialog, "pushButtonSearch"), Qt::LeftButton);
        QComboBox* results = field<QComboBox>(dialog, "comboBoxSearchResult");
        QCOMPARE(results->count(), 2);
        QCOMPARE(results->itemText(0), QStringLiteral("127.0.20.1:80"));
        results->setCurrentIndex(1);
        QCOMPARE(field<QLineEdit>(dialog, "lineEditIP")->text(), QStringLiteral("127.0.20.2"));
        QVERIFY(field<QLineEdit>(dialog, "lineEditUserName")->text().isEmpty());
        QVERIFY(field<QLineEdit>(dialog, "lineEditPassword")->text().isEmpty());
        DecoderCommunication::getInstance()->closeConnection();
    }
};

KR_CLIENT_TEST_MAIN(VideoSourceEditorTest)
#include "tst_VideoSourceEditor.moc"
