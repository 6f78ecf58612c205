/*
 * Tests the matrix page inside the running client: the output grid, the ways a route is changed,
 * scene calls and saves with their snapshots, and the polling lock. Most tests open the shared
 * fixture f, act through the page or an emulator command, and then compare the canvas with the
 * emulator, in some cases also with a second client. init() gives each test cleared settings and a
 * working folder, since snapshots are written relative to it; cleanup() ends the session. QTRY_
 * checks wait where a change has to travel between device and client.
 */
#include "MatrixFixture.h"

#include "Matrix/MatrixSceneSaveDialog.h"
#include "Matrix/MatrixSceneSaveWidget.h"
#include "ModalAnswer.h"
#include "SetScreen/CanvasFit.h"
#include "ui_MatrixSceneSaveWidget.h"
#include "ui_MatrixWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

class tst_MatrixWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridGeometry_data();
    void gridGeometry();
    void dropAndPressRoute();
    void pressWithRootCurrentDisconnects();
    void noCallWithoutRouteOrInput();
    void oneToOneAndCloseAll();
    void refusalKeepsCanvas_data();
    void refusalKeepsCanvas();
    void frontPanelRouteTouchesOneWindow();
    void refusedSceneCallShowsToast();
    void sceneCallReachesOtherClients();
    void saveCancelledMakesNoCall();
    void saveUploadsSnapshot();
    void hiddenPageUploadsNoSnapshot();
    void snapshotFolderMissingUploadsNothing();
    void pollingLocksPage();
    void outputChangeBeforeViewDoesNothing();
    void fitWaitsForViewSize();

private:
    MatrixFixture f;
    std::unique_ptr<QTemporaryDir> m_work;
    static bool s_skipped;
    static QtMessageHandler s_previous;
};

// Static because a Qt message handler is a plain function pointer, and the lambda that uses them
// cannot capture.
bool tst_MatrixWindow::s_skipped = false;
QtMessageHandler tst_MatrixWindow::s_previous = nullptr;

void tst_MatrixWindow::init()
{
    ClientTestEnv::clearSettings();
    // A working folder of each test's own: a snapshot timer of one test
    // never leaves files for the next.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid() && QDir::setCurrent(m_work->path()));
}

void tst_MatrixWindow::cleanup()
{
    f.close();
}

// Expected scene sizes are the used columns times 1920 by the used rows times 1080: 16 outputs in
// rows of four give 7680 x 4320.
void tst_MatrixWindow::gridGeometry_data()
{
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("scene");

    QTest::newRow("8 outputs") << MatrixFixture::range(8) << 4 << QSize(7680, 2160);
    QTest::newRow("16 outputs") << MatrixFixture::range(16) << 4 << QSize(7680, 4320);
    // Of these cases only 24 outputs go in rows of six, 6 x 1920 by 4 x 1080. At 25 the rows are
    // four wide again, so seven of them are needed.
    QTest::newRow("24 outputs, rows of six") << MatrixFixture::range(24) << 6 << QSize(11520, 4320);
    QTest::newRow("25 outputs, seven rows") << MatrixFixture::range(25) << 4 << QSize(7680, 7560);
    QTest::newRow("36 outputs") << MatrixFixture::range(36) << 4 << QSize(7680, 9720);
    // Cells are placed by port number, not by position in the list. Port 5 lands in column 1 of
    // row 1, so the scene is two columns by two rows even though only three cells are filled.
    QTest::newRow("sparse 0, 1, 5") << QList<int>{0, 1, 5} << 4 << QSize(3840, 2160);
    QTest::newRow("none") << QList<int>{} << 4 << QSize(0, 0);
}

void tst_MatrixWindow::gridGeometry()
{
    QFETCH(QList<int>, ports);
    QFETCH(int, columns);
    QFETCH(QSize, scene);
    QVERIFY2(f.open(MatrixFixture::outputsConfig(ports)), qPrintable(f.error()));

    QCOMPARE(f.windowItems().size(), ports.size());
    QCOMPARE(f.screenItems().size(), ports.size());
    for (int p : ports) {
        UICanvasWindowItem *window = f.windowItem(p);
        QVERIFY2(window, qPrintable(QStringLiteral("no window for output %1").arg(p)));
        // Port 5 with four columns: 5 % 4 = 1 and 5 / 4 = 1, so the cell starts at (1920, 1080);
        // its z value is 6.
        const QPoint cell((p % columns) * 1920, (p / columns) * 1080);
        QCOMPARE(window->pos().toPoint(), cell);
        QCOMPARE(window->size(), QSize(1920, 1080));
        QCOMPARE(int(window->zValue()), p + 1);
        QCOMPARE(window->getWindowInfo().source, f.deviceRoutes().value(p));
    }
    // A screen is matched to its window by output port, since the two lists need not come in the
    // same order.
    for (UICanvasScreenItem *screen : f.screenItems())
        QCOMPARE(screen->pos().toPoint(), f.windowItem(screen->getScreenMapInfo().outputPort)->pos().toPoint());
    QCOMPARE(f.view->sceneRect().size().toSize(), scene);
}

void tst_MatrixWindow::dropAndPressRoute()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    DeviceConfigManage *other = f.device().newClient();
    QVERIFY2(other, qPrintable(f.device().error()));
    QSignalSpy otherSync(other, &DeviceConfigManage::syncSwitchVideo);

    // A real drag payload of input 2 onto output 5.
    const std::unique_ptr<QMimeData> payload = f.inputPayload(2);
    QVERIFY(payload);
    f.dropAt(MatrixFixture::centre(f.windowItem(5)), payload.get());
    QTRY_COMPARE(f.deviceRoutes().value(5), 2);
    QCOMPARE(f.windowItem(5)->getWindowInfo().source, 2);
    // The reply itself brought the routes: the caller hears no notification.
    QCOMPARE(MatrixFixture::portOf(f.library()->getOutputCardPortList(false), 5).routedInput, 2);
    QTRY_VERIFY(otherSync.count() > 0);
    QTRY_COMPARE(MatrixFixture::portOf(other->getOutputCardPortList(false), 5).routedInput, 2);

    // A press routes the list's current input.
    f.page->leftWidget()->inputSignalWidget()->setCurrentIndex(4);
    f.pressWindow(f.windowItem(6));
    QTRY_COMPARE(f.deviceRoutes().value(6), 4);
    QCOMPARE(f.windowItem(6)->getWindowInfo().source, 4);
    QCOMPARE(f.canvasRoutes(), f.deviceRoutes());
}

void tst_MatrixWindow::pressWithRootCurrentDisconnects()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("route 1 2")), QStringLiteral("ok"));
    QTRY_COMPARE(f.windowItem(1)->getWindowInfo().source, 2);
    // The root has no input of its own: currentSource() gives -1, and the press sends that as the
    // route, which disconnects the output.
    f.inputList()->treeWidget()->setCurrentItem(f.inputList()->rootItem());
    QCOMPARE(f.page->leftWidget()->currentSource().value(QStringLiteral("index")).toInt(), -1);

    f.pressWindow(f.windowItem(1));
    QTRY_COMPARE(f.deviceRoutes().value(1), -1);
    QCOMPARE(f.windowItem(1)->getWindowInfo().source, -1);
}

void tst_MatrixWindow::noCallWithoutRouteOrInput()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("route 0 -1")), QStringLiteral("ok"));
    QTRY_COMPARE(f.windowItem(0)->getWindowInfo().source, -1);
    // Taken after the set-up, so any switchVideo request from here on would raise the count.
    const int before = f.requests(QStringLiteral("switchVideo"));

    // The close mark of an output without route: no call. The window paints
    // nothing then, so its close slot is asked for directly.
    f.page->preCloseWindow(f.windowItem(0));
    // One to all with the root current: the message and no call.
    f.inputList()->treeWidget()->setCurrentItem(f.inputList()->rootItem());
    f.page->form()->pushButtonOneToAll->click();
    QCOMPARE(f.toastText(), QStringLiteral("请选择信号源！"));
    QCOMPARE(f.requests(QStringLiteral("switchVideo")), before);
}

void tst_MatrixWindow::oneToOneAndCloseAll()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    f.page->form()->pushButtonOneByOne->click();
    QTRY_COMPARE(f.canvasRoutes(), f.deviceRoutes());
    // One to one gives output n input n, so output 3 gets input 3.
    QCOMPARE(f.deviceRoutes().value(3), 3);

    // The close mark of a routed output disconnects it.
    f.pressCloseMark(f.windowItem(3));
    QTRY_COMPARE(f.deviceRoutes().value(3), -1);
    QCOMPARE(f.windowItem(3)->getWindowInfo().source, -1);

    f.page->form()->pushButtonClear->click();
    // keys(-1) lists the outputs without an input, so equal sizes mean that all of them are
    // disconnected. The same check with 2 below means that all carry input 2.
    QTRY_VERIFY(f.deviceRoutes().keys(-1).size() == f.deviceRoutes().size());
    QCOMPARE(f.canvasRoutes(), f.deviceRoutes());

    f.page->leftWidget()->inputSignalWidget()->setCurrentIndex(2);
    f.page->form()->pushButtonOneToAll->click();
    QTRY_VERIFY(f.deviceRoutes().keys(2).size() == f.deviceRoutes().size());
    QCOMPARE(f.canvasRoutes(), f.deviceRoutes());
}

// Each row names a user action, the emulator call to refuse and the message expected. One to one
// has a call of its own; the other five actions go through switchVideo.
void tst_MatrixWindow::refusalKeepsCanvas_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("toast");
    QTest::newRow("drop") << "drop" << "switchVideo" << "切换信号源失败！";
    QTest::newRow("press") << "press" << "switchVideo" << "切换信号源失败！";
    QTest::newRow("close mark") << "close" << "switchVideo" << "关闭输出信号失败！";
    QTest::newRow("close all") << "clear" << "switchVideo" << "关闭输出信号失败！";
    QTest::newRow("one to all") << "all" << "switchVideo" << "一切所有失败！";
    QTest::newRow("one to one") << "one" << "switchVideoOneByOne" << "切换失败！";
}

void tst_MatrixWindow::refusalKeepsCanvas()
{
    QFETCH(QString, action);
    QFETCH(QString, op);
    QFETCH(QString, toast);
    QVERIFY2(f.open(), qPrintable(f.error()));
    // Output 2 on input 1 makes each action a real change if it got through: drop would give 4,
    // press and one to all 5, one to one 2, the two close actions -1. It also gives the window a
    // close mark to press.
    QCOMPARE(f.command(QStringLiteral("route 2 1")), QStringLiteral("ok"));
    QTRY_COMPARE(f.windowItem(2)->getWindowInfo().source, 1);
    f.page->leftWidget()->inputSignalWidget()->setCurrentIndex(5);
    const QMap<int, int> before = f.canvasRoutes();
    // Armed last, right before the action, so that no set-up request uses up the refusal.
    f.emulator().failNextCall(op);

    // An action name missing from this table would give an empty std::function, which throws when
    // called.
    const QHash<QString, std::function<void()>> actions = {
        {QStringLiteral("drop"), [&] {
             const std::unique_ptr<QMimeData> payload = f.inputPayload(4);
             f.dropAt(MatrixFixture::centre(f.windowItem(2)), payload.get());
         }},
        {QStringLiteral("press"), [&] { f.pressWindow(f.windowItem(2)); }},
        {QStringLiteral("close"), [&] { f.pressCloseMark(f.windowItem(2)); }},
        {QStringLiteral("clear"), [&] { f.page->form()->pushButtonClear->click(); }},
        {QStringLiteral("all"), [&] { f.page->form()->pushButtonOneToAll->click(); }},
        {QStringLiteral("one"), [&] { f.page->form()->pushButtonOneByOne->click(); }},
    };
    actions.value(action)();
    // Waiting for the toast first means that the refusal has been handled when the routes are
    // compared; otherwise they could match simply because nothing had happened yet.
    QTRY_COMPARE(f.toastText(), toast);
    QCOMPARE(f.canvasRoutes(), before);
    QCOMPARE(f.deviceRoutes(), before);
}

void tst_MatrixWindow::frontPanelRouteTouchesOneWindow()
{
    QVERIFY2(f.open(MatrixFixture::outputsConfig(MatrixFixture::range(16))), qPrintable(f.error()));
    const QMap<int, int> before = f.canvasRoutes();
    QSignalSpy sync(f.library(), &DeviceConfigManage::syncSwitchVideo);

    // A matrix switcher runs the live preview from the login on.
    QTRY_VERIFY(PreviewManage::getInstance()->isPreviewing());
    // Brings the renderers up to date before the counter is read, so that only the route below can
    // raise it.
    f.page->refreshPreview();
    const int renewed = f.page->renewedRenderers();
    // Input 3 is the one outputsConfig() gives no signal, and the window still gets a renderer.
    QCOMPARE(f.command(QStringLiteral("route 7 3")), QStringLiteral("ok"));
    QVERIFY(sync.wait());
    QMap<int, int> expected = before;
    expected[7] = 3;
    QTRY_COMPARE(f.canvasRoutes(), expected);
    // Exactly one more: a page that renewed the whole grid would have added sixteen.
    QCOMPARE(f.page->renewedRenderers(), renewed + 1);
    QVERIFY(f.windowItem(7)->getVideoRenderer());
    QVERIFY(f.command(QStringLiteral("routes")).contains(QStringLiteral("output 7: input 3")));

    // Without the preview the changed window loses its renderer, gets no new one.
    PreviewManage::getInstance()->stopPreview();
    QCOMPARE(f.command(QStringLiteral("route 7 4")), QStringLiteral("ok"));
    QTRY_COMPARE(f.windowItem(7)->getWindowInfo().source, 4);
    QCOMPARE(f.page->renewedRenderers(), renewed + 1);
    QVERIFY(!f.windowItem(7)->getVideoRenderer());
}

void tst_MatrixWindow::refusedSceneCallShowsToast()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("scene save 0 2 Morning")), QStringLiteral("ok"));
    f.emulator().failNextCall(QStringLiteral("callScene"));
    f.page->callScene(2);
    QCOMPARE(f.toastText(), QStringLiteral("调用场景失败！"));
    QVERIFY(f.window->isEnabled());

    // The call itself brings the scene's routes along.
    QCOMPARE(f.command(QStringLiteral("route 0 5")), QStringLiteral("ok"));
    QTRY_COMPARE(f.windowItem(0)->getWindowInfo().source, 5);
    // The scene was saved before output 0 went to input 5, so calling it must take output 0 off
    // that input.
    f.page->callScene(2);
    QCOMPARE(f.canvasRoutes(), f.deviceRoutes());
    QVERIFY(f.windowItem(0)->getWindowInfo().source != 5);
}

void tst_MatrixWindow::sceneCallReachesOtherClients()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    // The scene stores input 6 for output 4, which then moves to 1. Getting 6 back therefore comes
    // from the scene call.
    QCOMPARE(f.command(QStringLiteral("route 4 6")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("scene save 0 1 Show")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("route 4 1")), QStringLiteral("ok"));
    DeviceConfigManage *other = f.device().newClient();
    QVERIFY2(other, qPrintable(f.device().error()));
    QStringList heard;
    connect(other, &DeviceConfigManage::presetLoaded, this, [&] { heard << QStringLiteral("presetLoaded"); });
    // The route is read inside the handler, so syncSwitchVideo 6 also shows that this client's
    // list is already up to date when the signal is sent.
    connect(other, &DeviceConfigManage::syncSwitchVideo, this, [&] {
        heard << QStringLiteral("syncSwitchVideo %1")
                     .arg(MatrixFixture::portOf(other->getOutputCardPortList(false), 4).routedInput);
    });

    f.page->callScene(1);
    QCOMPARE(f.windowItem(4)->getWindowInfo().source, 6);
    QTRY_COMPARE(heard, QStringList({QStringLiteral("presetLoaded"), QStringLiteral("syncSwitchVideo 6")}));
    QVERIFY(f.window->isEnabled());
}

void tst_MatrixWindow::saveCancelledMakesNoCall()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    answerNextModal([](QWidget *modal) {
        QVERIFY(qobject_cast<MatrixSceneSaveDialog *>(modal));
        modal->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    });
    f.page->form()->pushButtonSave->click();
    QCOMPARE(f.requests(QStringLiteral("saveScene")), 0);
    QCOMPARE(f.requests(QStringLiteral("uploadSceneSnap")), 0);
}

void tst_MatrixWindow::saveUploadsSnapshot()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("scene save 0 0 Evening")), QStringLiteral("ok"));
    // The client must know of the saved scene before the dialog opens, so that the first slot
    // counts as taken.
    QTRY_VERIFY(!f.library()->getSceneInfoList().empty());
    QString offeredName;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<MatrixSceneSaveDialog *>(modal);
        QVERIFY(dialog);
        // The preselected slot takes its own name, not slot 1's "Evening".
        offeredName = dialog->sceneName();
        // Index 3 is the fourth slot, hence the name 4 here and the 4 in the snapshot's name and
        // file below.
        dialog->setSceneIndex(3);
        QCOMPARE(dialog->sceneName(), QStringLiteral("4"));
        dialog->form()->form()->lineEdit->setText(QStringLiteral("Night"));
        dialog->form()->form()->pushButtonOk->click();
    });
    f.page->form()->pushButtonSave->click();
    QCOMPARE(offeredName, QString::number(f.model().freeSceneIndex() + 1));
    // The snapshot is made by a timer after the save, so the upload is waited for; the file is
    // then looked for in the test's own folder.
    QTRY_VERIFY(f.command(QStringLiteral("snaps")).startsWith(QStringLiteral("matrix-scene-4-snap ")));
    QVERIFY(QFile::exists(QStringLiteral("./scene/images/1_4.jpg")));
    QCOMPARE(f.model().sceneBook().snapshots().size(), 1);
}

void tst_MatrixWindow::hiddenPageUploadsNoSnapshot()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<MatrixSceneSaveDialog *>(modal);
        QVERIFY(dialog);
        dialog->form()->form()->pushButtonOk->click();
    });
    f.page->form()->pushButtonSave->click();
    QCOMPARE(f.requests(QStringLiteral("saveScene")), 1);
    // Another tab before the snapshot timer fires: the grid is gone. The
    // timer's debug line tells that it fired.
    s_skipped = false;
    QLoggingCategory::setFilterRules(QStringLiteral("kr.client.debug=true"));
    // The handler watches for the skip message and passes the rest on, so other output is not
    // lost. It depends on the filter rule above, since messages of a disabled category do not
    // reach it.
    s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (text.contains(QLatin1String("no snapshot")))
            s_skipped = true;
        else if (s_previous)
            s_previous(type, context, text);
    });
    // Restored also when a check below fails.
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QStringLiteral("kr.client.debug=false"));
    });
    f.page->hide();
    // Without this wait the zero below would prove nothing, because the timer might not have fired
    // yet.
    QTRY_VERIFY(s_skipped);
    QCOMPARE(f.requests(QStringLiteral("uploadSceneSnap")), 0);
    QVERIFY(!QFile::exists(QStringLiteral("./scene/images/1_1.jpg")));
}

void tst_MatrixWindow::snapshotFolderMissingUploadsNothing()
{
    // A file where the snapshot folder belongs: the folder cannot be made.
    QVERIFY(QDir::setCurrent(ClientTestEnv::path(QStringLiteral("blocked"))));
    QFile blocker(QStringLiteral("scene"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY2(f.open(), qPrintable(f.error()));
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<MatrixSceneSaveDialog *>(modal);
        QVERIFY(dialog);
        dialog->form()->form()->pushButtonOk->click();
    });
    f.page->form()->pushButtonSave->click();
    QCOMPARE(f.requests(QStringLiteral("saveScene")), 1);
    QTRY_COMPARE(f.toastText(), QStringLiteral("上传场景快照失败！"));
    QCOMPARE(f.requests(QStringLiteral("uploadSceneSnap")), 0);
}

void tst_MatrixWindow::pollingLocksPage()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QSignalSpy polling(f.library(), &DeviceConfigManage::pollingStatus);
    QCOMPARE(f.command(QStringLiteral("scene save 0 0 A")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("plan 60 0")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("poll start")), QStringLiteral("ok"));
    QVERIFY(polling.wait());
    QTRY_VERIFY(!f.page->form()->toolBarWidget->isEnabled());
    // Three parts of the page are disabled, but the left panel stays enabled; the input list in it
    // has a polling lock of its own.
    QVERIFY(!f.page->form()->widget->isEnabled());
    QVERIFY(!f.page->form()->inputPreviewWidget->isEnabled());
    QVERIFY(f.page->leftWidget()->isEnabled());

    QCOMPARE(f.command(QStringLiteral("poll stop")), QStringLiteral("ok"));
    QTRY_VERIFY(f.page->form()->toolBarWidget->isEnabled());
    QVERIFY(f.page->form()->widget->isEnabled());
}

void tst_MatrixWindow::outputChangeBeforeViewDoesNothing()
{
    // A device and page of its own instead of f: this page has no canvas view yet, which f.open()
    // would wait for.
    KestraneFixture device(DeviceModel::Kind::Matrix);
    QVERIFY2(device.start(), qPrintable(device.error()));
    QVERIFY2(device.connectSingleton(), qPrintable(device.error()));
    int requests = 0;
    // Connected after the login, so the login's own requests are not counted and the total must
    // stay at 0.
    connect(&device.emulator(), &DeviceEmulator::requestHandled, this, [&](const QString &, bool) { ++requests; });
    MatrixWindow page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    emit DeviceConfigManage::getInstance()->outputcardChanged();
    emit DeviceConfigManage::getInstance()->syncSwitchVideo();
    page.on_pushButtonOneByOne_clicked();
    QVERIFY(!page.canvasView());
    QCOMPARE(requests, 0);
}

void tst_MatrixWindow::fitWaitsForViewSize()
{
    UICanvasView view;
    view.setSceneSize(7680, 2160);
    view.setZoom(0.5, 0.5);
    // Scaling to a view without size could give a zoom of 0, and such a transform cannot be
    // inverted to map view points back to the scene.
    view.resize(0, 0);
    CanvasFit::reScale(&view);
    // The zoom of a view without size is kept: the transform stays invertible.
    QCOMPARE(view.transform().m11(), 0.5);
    QVERIFY(view.transform().isInvertible());
    view.resize(1000, 500);
    CanvasFit::reScale(&view);
    // The expected value comes from zoomFor() itself, so this checks that reScale() applies it
    // once the view has a size, not the formula.
    QCOMPARE(view.transform().m11(), CanvasFit::zoomFor(1000, 500, 7680, 2160));
}

KR_CLIENT_TEST_MAIN(tst_MatrixWindow)
#include "tst_MatrixWindow.moc"
