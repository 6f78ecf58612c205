/*
 * Brings up the decoder management page with the hardware behind it in one process and gives tests
 * a handle on both ends. open() builds the chain step by step: settings, emulated device, device
 * connection, two emulated decoders, stored port, and last the widgets that use all of these. The
 * helpers then work the page's tree with mouse events, and a test compares what the page shows
 * with what the emulators received. Settings, DecoderCommunication and DeviceConfigManage are
 * shared by the process, so open() starts from cleared settings and the destructor closes the
 * connection.
 */
#pragma once

// The decoder management page against an emulated device whose IP card
// inputs 3 and 5 point at two emulated decoders on loopback hosts of the
// test's own; the IP cards 6, 9 and 10 point nowhere (a canvas view
// exists, as in the program). Header-only.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Decoder/DecoderControlWidget.h"
#include "Decoder/DecoderLeftWidget.h"
#include "Decoder/DecoderManageWidget.h"

#include "DecoderEmulator.h"
#include "Mirandel/DecoderCommunication.h"
#include "UICanvasView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class DecoderPagesFixture
{
public:
    // host: the third byte of the test's own 127.x.y.z hosts.
    explicit DecoderPagesFixture(int host)
        : m_hostA(QStringLiteral("127.23.%1.2").arg(host))
        , m_hostB(QStringLiteral("127.23.%1.3").arg(host))
    {
    }

    ~DecoderPagesFixture()
    {
        // The page goes before the connection it uses, and the view after the page that was
        // created later. The emulators are plain members, destroyed after this body, so they still
        // exist while the client side closes.
        m_page.reset();
        DecoderCommunication::getInstance()->closeConnection();
        m_view.reset();
    }

    bool open()
    {
        // Has to come first: clearing later would also wipe the Decoder/Port value written below.
        ClientTestEnv::clearSettings();
        if (!m_device.start())
            return fail(m_device.error());
        QJsonArray inputs;
        // IP cards at 3, 5, 6, 9 and 10: "IP 10" and "IP 11" come after "IP 7".
        const QList<int> ipCards{3, 5, 6, 9, 10};
        // Port 3 gets card type 6 and an address, port 4 gets type 1, and port 6 gets type 6
        // without an address.
        for (int port = 0; port < 12; ++port) {
            QJsonObject input{{"port", port}, {"cardType", ipCards.contains(port) ? 6 : 1}};
            if (port == 3)
                input.insert("ipAddress", m_hostA);
            if (port == 5)
                input.insert("ipAddress", m_hostB);
            inputs.append(input);
        }
        QString error;
        if (!m_device.model().loadConfig(QJsonObject{{"kind", "wall"}, {"inputs", inputs}}, &error))
            return fail(error);
        if (!m_device.connectSingleton())
            return fail(m_device.error());
        DeviceConfigManage::getInstance()->stopHeart();
        if (!m_decoderA.start(QHostAddress(m_hostA), 0))
            return fail(m_decoderA.errorString());
        // Decoder A asks for port 0, so the system picks a free one, and B takes the same number
        // on its own host. They must match because the client has one Decoder/Port setting for
        // both.
        if (!m_decoderB.start(QHostAddress(m_hostB), m_decoderA.port()))
            return fail(m_decoderB.errorString());
        for (DecoderEmulator* decoder : {&m_decoderA, &m_decoderB}) {
            if (!decoder->model().loadConfig(decoderConfig(), &error))
                return fail(error);
        }
        QSettings().setValue(QStringLiteral("Decoder/Port"), m_decoderA.port());
        m_view = std::make_unique<UICanvasView>();
        m_page = std::make_unique<DecoderManageWidget>();
        m_page->resize(1200, 800);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get());
    }

    // Groups with and without a name, ONVIF and other makers.
    static QJsonObject decoderConfig()
    {
        const auto source = [](const char* name, const char* type, const char* addr) {
            return QJsonObject{{"name", name}, {"devicetype", type}, {"addr", addr}, {"mediaport", 554}, {"onvifport", 80}};
        };
        return QJsonObject{
            {"sourceGroups",
             QJsonArray{QJsonObject{{"groupname", "Lobby"},
                                    {"videosource", QJsonArray{source("S1", "ONVIF", "127.0.10.1"), source("S2", "HIKVISION", "127.0.10.2")}}},
                        QJsonObject{{"groupname", ""}, {"videosource", QJsonArray{source("S3", "ONVIF", "127.0.10.3")}}}}},
            {"decoders", QJsonArray{QJsonObject{{"decoderid", 0}, {"windowstyle", 2}}}},
        };
    }

    QTreeWidget* tree() const { return m_page->panel()->findChild<QTreeWidget*>(QStringLiteral("decoderTreeWidget")); }

    QTreeWidgetItem* portItem(int port) const
    {
        // Matches the port number stored on the item, not its label, which is one higher: port 3
        // reads "IP 4".
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            if (tree()->topLevelItem(i)->data(0, Qt::UserRole).toInt() == port)
                return tree()->topLevelItem(i);
        }
        return nullptr;
    }

    void doubleClickPort(int port)
    {
        QTreeWidgetItem* item = portItem(port);
        QVERIFY(item);
        const QRect rect = tree()->visualItemRect(item);
        // An item view accepts a double click only on the index pressed last, so a single click
        // goes first.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Logs in on the port and waits until its sources are listed.
    bool login(int port)
    {
        // The spy exists before the click because decoderReady may come while the click is still
        // handled; count() covers that case and wait() a later signal.
        QSignalSpy ready(m_page->panel(), &DecoderLeftWidget::decoderReady);
        doubleClickPort(port);
        return DecoderCommunication::getInstance()->isConnected() && (ready.count() > 0 || ready.wait(10000));
    }

    KestraneFixture& device() { return m_device; }
    DecoderEmulator& decoderA() { return m_decoderA; }
    DecoderEmulator& decoderB() { return m_decoderB; }
    QString hostA() const { return m_hostA; }
    DecoderManageWidget* page() const { return m_page.get(); }
    QString error() const { return m_error; }

private:
    bool fail(const QString& error)
    {
        m_error = error;
        return false;
    }

    QString m_hostA;
    QString m_hostB;
    KestraneFixture m_device;
    DecoderEmulator m_decoderA;
    DecoderEmulator m_decoderB;
    // Both stay null until open() reaches its last steps, so tree() and the helpers built on it
    // need a successful open().
    std::unique_ptr<UICanvasView> m_view;
    std::unique_ptr<DecoderManageWidget> m_page;
    QString m_error;
};
