/*
 * Runs the page that edits screen groups against an emulated device. Most tests open a
 * SetScreenPageFixture, some with a group planted through prepare before the client connects, then
 * act by mouse, keyboard, front panel command or a second client, and compare the page, its canvas
 * and the device's model. Edits and Apply change the page alone and Save sends them, so the model
 * shows what was really stored. Save opens a modal question, so save() queues the answer before it
 * clicks. The canvas fit, the client library and the attribute form are also tested without a
 * page.
 */
#include "SetScreenPageFixture.h"

#include "Login/LoginDialog.h"
#include "SetScreen/CanvasFit.h"
#include "SetScreen/ErrorPortSettingsDialog.h"
#include "SetScreen/OutputCardListWidget.h"
#include "SetScreen/ScreenWindowAttributWidget.h"
#include "Toast/Toast.h"
#include "Toast/ToastDlg.h"

#include "ControlChannel.h"
#include "ResolutionManager.h"
#include "UICanvasScene.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

using namespace ClientTestDialogs;
using NET_SDK::_SCREEN_GROUP_INFO;
using NET_SDK::_SCREEN_MAP_INFO;

namespace {

// saveAsksFirst() compares the whole text, so it must match the page's question to the character.
const QString SaveQuestion = QStringLiteral("保存后设备将清空所有场景和窗口，并关闭字幕。是否继续？");

// index counts the grid row by row from the top left, and group has to be the index of the group
// the record goes into. Fields not set here keep the record's defaults.
_SCREEN_MAP_INFO screenRecord(int index, int group, int port, const QRect &rect)
{
    _SCREEN_MAP_INFO screen;
    screen.index = index;
    screen.groupIndex = group;
    screen.outputPort = port;
    screen.x = rect.x();
    screen.y = rect.y();
    screen.width = rect.width();
    screen.height = rect.height();
    return screen;
}

// Replaces a group of the emulator's built-in wall before any client connects.
void storeGroup(DeviceModel &model, int index, int rows, int columns, int resolution,
                const QList<_SCREEN_MAP_INFO> &screens, int hGap = 0, int vGap = 0)
{
    // Starting from the stored group keeps what is not set below, such as its name.
    _SCREEN_GROUP_INFO group = model.screenGroup(index);
    group.index = index;
    group.rows = rows;
    group.columns = columns;
    group.hGap = hGap;
    group.vGap = vGap;
    group.resolutionIndex = resolution;
    // An empty list of screens is accepted: the page then lays out rows x columns screens by
    // itself, which gridGeometryAndZoom() relies on.
    group.screens.clear();
    for (const _SCREEN_MAP_INFO &screen : screens)
        group.screens.insert(screen);
    const DeviceModel::Result stored = model.setScreenGroupInfo(group);
    // A failure here leaves only this helper. It is recorded, but the calling test goes on with
    // the old group.
    QVERIFY2(stored, qPrintable(stored.error));
}

// Null when the port is not listed, which is how outputListMarks() sees that a faulty port is left
// out.
QListWidgetItem *portItem(OutputCardListWidget *list, int port)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(OutputCardListWidget::IndexRole).toInt() == port)
            return list->item(row);
    }
    return nullptr;
}

// QIcon cannot be compared, so both sides are rendered at the same size. The format is fixed too,
// since images of different formats are unequal whatever their pixels.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(84, 80)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The operations the emulator answered, heartbeats aside.
struct RequestLog
{
    // In the order handled, refused operations included; those appear a second time in refused.
    QStringList ops;
    QStringList refused;
    QMetaObject::Connection connection;

    // The connection holds the address of this object and has no context object that would end it,
    // so the destructor must. A copy would share the connection and cut it for both, so keep a log
    // as a plain local, declared after the fixture.
    explicit RequestLog(DeviceEmulator &emulator)
    {
        connection = QObject::connect(&emulator, &DeviceEmulator::requestHandled, [this](const QString &op, bool ok) {
            // Heartbeats come by time and not by action, and would make the exact comparisons of
            // ops depend on how fast a test runs.
            if (op == QLatin1String("heartbeat"))
                return;
            ops << op;
            if (!ok)
                refused << op;
        });
    }
    ~RequestLog() { QObject::disconnect(connection); }
};

} // namespace

class tst_SetScreenWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void canvasFitOfEmptyScene();
    void libraryResolutionsAndScenes();
    void gridGeometryAndZoom();
    void oddGroupRecords_data();
    void oddGroupRecords();
    void applyClearsPortsAndGeometry();
    void smallerGridSavesOnlyItsScreens();
    void customResolutionDragThenSave();
    void outputListMarks();
    void droppedOutputBecomesThePort();
    void saveAsksFirst_data();
    void saveAsksFirst();
    void saveWithoutName();
    void refusedStoreKeepsTheEdits();
    void stalledDeviceDuringSave();
    void droppedLinkThenGroupZero();
    void followsAnotherClient();
    void refusedSwitchKeepsTheShownGroup();
    void vanishedGroupGivesGroupZero();
    void attributeFormWithoutGroup();
    void attributeFormRanges();
    void attributeFormKeepsUnknownResolution();
    void attributeEditorFollowsResolution();

private:
    // Presses Save and answers the question; a box that follows is answered
    // with Ok and recorded.
    void save(SetScreenPageFixture &f, bool confirm, BoxRecord *question = nullptr, BoxRecord *followUp = nullptr);
    void dropAt(UICanvasView *view, const QPointF &scenePos, const QMimeData *data);
    QString toastText() const;

    // Null in the tests that need no page; toastText() may be called only while it is set.
    std::unique_ptr<SetScreenPageFixture> m_page;
};

// Runs after a failed test as well, so no page is carried into the next one.
void tst_SetScreenWindow::cleanup()
{
    m_page.reset();
}

// The click does not return while a box is open, so the lambda runs inside click(), and the
// records are filled by the time save() returns. Leave question or followUp null when that box is
// of no interest; a box that appears without followUp gets no answer from here.
void tst_SetScreenWindow::save(SetScreenPageFixture &f, bool confirm, BoxRecord *question, BoxRecord *followUp)
{
    answerNextModal([confirm, question, followUp](QWidget *modal) {
        if (question) {
            question->seen = true;
            question->title = modal->windowTitle();
            question->text = messageText(modal);
        }
        // Queued before the question closes, because the next box can open before click() gives
        // control back.
        if (followUp)
            answerBox(followUp, modal);
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    click(f.page(), "pushButtonSave");
}

// Sends enter, move and drop in the order Qt delivers them, since a target normally decides on the
// first two whether it takes the drop. The position is given in scene units and mapped here, so
// callers need not know the zoom.
void tst_SetScreenWindow::dropAt(UICanvasView *view, const QPointF &scenePos, const QMimeData *data)
{
    const QPoint p = view->mapFromScene(scenePos);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(p, actions, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(p, actions, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(p, actions, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

// An empty string stands for no visible toast, so saveAsksFirst() can compare against an empty
// warning in the cases without one.
QString tst_SetScreenWindow::toastText() const
{
    ToastDlg *toast = m_page->window()->toast()->window();
    return toast->isVisible() ? toast->textLabel()->text() : QString();
}

// Before any main window: a view of its own, freed as its owner would.
void tst_SetScreenWindow::canvasFitOfEmptyScene()
{
    // The fit adds 400 to each scene side before it divides, so an empty view gives 0 / 400 = 0,
    // and a side of -400 is the case where the divisor becomes 0. An 800 x 600 view over an empty
    // scene would give 600 / 400 = 1.5, which is capped at 1.
    QCOMPARE(CanvasFit::zoomFor(0, 0, 0, 0), 0.0);
    QVERIFY(qIsFinite(CanvasFit::zoomFor(0, 0, -400, -400)));
    QCOMPARE(CanvasFit::zoomFor(800, 600, 0, 0), 1.0);

    auto *view = new UICanvasView;
    view->setSceneSize(0, 0);
    view->resize(0, 0);
    CanvasFit::reScale(view);
    QVERIFY(qIsFinite(view->transform().m11()));
    QCOMPARE(view->sceneRect(), QRectF(0, 0, 0, 0));
    // A null view is accepted and ignored.
    CanvasFit::reScale(nullptr);
    // The view does not own its scene, so the pointer is fetched while the view still exists and
    // the scene is deleted after it.
    UICanvasScene *scene = view->getCurrentScene();
    delete view;
    delete scene;
}

// The device library's part of the page: the resolution list comes with the
// initial data, the scenes are kept and cleared with the device's.
void tst_SetScreenWindow::libraryResolutionsAndScenes()
{
    ResolutionManager *resolutions = ResolutionManager::getInstance();
    // Before a login the two fixed indexes are there already.
    QCOMPARE(resolutions->item(ResolutionManager::CustomIndex).index, ResolutionManager::CustomIndex);
    KestraneFixture device;
    QVERIFY2(device.start(), qPrintable(device.error()));
    // Saved before the login, so the scene has to arrive with the client's initial data.
    QVERIFY(device.model().saveScene(0, QStringLiteral("Morning")));
    DeviceConfigManage *client = device.connectSingleton();
    QVERIFY2(client, qPrintable(device.error()));

    QCOMPARE(resolutions->item(ResolutionManager::CustomIndex).name, QStringLiteral("Custom"));
    QCOMPARE(resolutions->item(ResolutionManager::BuiltInIndex).name, QStringLiteral("1920x1080@60Hz"));
    // An index the device does not list gives the default record.
    QCOMPARE(resolutions->item(7).index, -1);
    QCOMPARE(resolutions->item(7).hActive, 1920);

    QCOMPARE(int(client->getSceneInfoListAll().size()), 1);
    QCOMPARE(client->getSceneInfoListAll().begin()->name, QStringLiteral("Morning"));
    // Clearing has to empty both sides: the client's kept list and the device's own.
    QVERIFY(client->clearScene());
    QVERIFY(client->getSceneInfoListAll().empty());
    QVERIFY(device.model().scenes().empty());
    // Saved straight into the model and not through the client; the call with true must include it
    // nevertheless.
    QVERIFY(device.model().saveScene(1, QStringLiteral("Evening")));
    QCOMPARE(int(client->getSceneInfoListAll(true).size()), 1);
    QVERIFY(client->setScreenOSDVisible(true, false));
    QVERIFY(device.model().osdInfo().visible);
    // cleanup() only drops the page, so the singleton is closed here, before the local device goes
    // out of scope.
    client->closeConnection();
}

void tst_SetScreenWindow::gridGeometryAndZoom()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    // No screens are stored, so the page has to compute all places from the gaps 10 and 20: column
    // 2 starts at 2 * (1920 + 10) = 3860 and row 1 at 1080 + 20 = 1100.
    m_page->prepare = [](DeviceModel &m) { storeGroup(m, 0, 2, 3, ResolutionManager::BuiltInIndex, {}, 10, 20); };
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));

    const QList<UICanvasScreenItem *> screens = m_page->screens();
    QCOMPARE(screens.size(), 6);
    const QList<int> xs{0, 1930, 3860};
    const QList<int> ys{0, 1100};
    for (UICanvasScreenItem *screen : screens) {
        const _SCREEN_MAP_INFO info = screen->getScreenMapInfo();
        // With three columns, index 4 is column 4 % 3 = 1 and row 4 / 3 = 1, which is the place
        // (1930, 1100).
        QCOMPARE(info.x, xs.at(info.index % 3));
        QCOMPARE(info.y, ys.at(info.index / 3));
        QCOMPARE(QSize(info.width, info.height), QSize(1920, 1080));
        QCOMPARE(info.outputPort, -1);
        // With the built-in resolution the grid is fixed; only the custom one lets screens be
        // moved, see applyClearsPortsAndGeometry().
        QVERIFY(!screen->isItemMoveable());
    }
    UICanvasView *view = m_page->view();
    // The wall ends with its last screen, without a trailing gap: 3860 + 1920 = 5780 and 1100 +
    // 1080 = 2180.
    QCOMPARE(view->sceneRect(), QRectF(0, 0, 5780, 2180));

    view->resize(800, 600);
    m_page->page()->reScale();
    // 6180 and 2580 are the wall plus 400. The width gives about 0.129 and the height about 0.233;
    // the smaller one is used for both axes, so the whole wall fits undistorted.
    QVERIFY(qFuzzyCompare(view->transform().m11(), qMin(800.0 / 6180, 600.0 / 2580)));
    QVERIFY(qFuzzyCompare(view->transform().m22(), qMin(800.0 / 6180, 600.0 / 2580)));
    // The margin is the computation's only: the wall size stays.
    QCOMPARE(view->sceneRect(), QRectF(0, 0, 5780, 2180));
}

// formRows is what the row box can show. It stops at 11, while the canvas must still build all 16
// x 16 screens of the record.
void tst_SetScreenWindow::oddGroupRecords_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("formRows");
    QTest::addColumn<QSize>("scene");
    QTest::newRow("one screen, none stored") << 1 << 1 << 1 << QSize(1920, 1080);
    QTest::newRow("more rows than the form allows") << 16 << 16 << 11 << QSize(16 * 1920, 16 * 1080);
}

void tst_SetScreenWindow::oddGroupRecords()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, formRows);
    QFETCH(QSize, scene);
    m_page = std::make_unique<SetScreenPageFixture>();
    m_page->prepare = [rows, columns](DeviceModel &m) {
        storeGroup(m, 0, rows, columns, ResolutionManager::BuiltInIndex, {});
    };
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    QCOMPARE(m_page->screens().size(), rows * columns);
    QCOMPARE(m_page->view()->sceneRect().size().toSize(), scene);
    QCOMPARE(child<QSpinBox>(m_page->page(), "spinBoxRow")->value(), formRows);
    const double zoom = m_page->view()->transform().m11();
    // A huge wall may shrink to a small zoom but never to 0, and a small one is not enlarged
    // beyond its real size.
    QVERIFY(qIsFinite(zoom) && zoom > 0 && zoom <= 1);
}

void tst_SetScreenWindow::applyClearsPortsAndGeometry()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    m_page->prepare = [](DeviceModel &m) {
        // Row 0 holds two screens 1000 wide, unlike the plain grid, so that the reset by Apply can
        // be seen in the geometry as well as in the ports.
        storeGroup(m, 0, 2, 2, ResolutionManager::CustomIndex,
                   {screenRecord(0, 0, 0, QRect(0, 0, 1000, 1080)), screenRecord(1, 0, 1, QRect(1000, 0, 1000, 1080)),
                    screenRecord(2, 0, 2, QRect(0, 1080, 1920, 1080)),
                    screenRecord(3, 0, 3, QRect(1920, 1080, 1920, 1080))});
    };
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    QList<UICanvasScreenItem *> screens = m_page->screens();
    QCOMPARE(screens.size(), 4);
    QCOMPARE(screens.at(1)->getScreenMapInfo().x, 1000);
    QCOMPARE(screens.at(0)->getScreenMapInfo().width, 1000);
    // The custom resolution is what allows moving and resizing.
    QVERIFY(screens.at(0)->isItemMoveable());
    QVERIFY(screens.at(0)->isItemResizeable());
    OutputCardListWidget *list = m_page->page()->outputList();
    QCOMPARE(portItem(list, 2)->data(OutputCardListWidget::FlagRole).toInt(), int(OutputCardListWidget::ItemIsCurrent));

    click(m_page->page(), "pushButtonApply");
    // Asked for again, because Apply lays the grid out anew and items fetched before the click may
    // be gone.
    screens = m_page->screens();
    QCOMPARE(screens.size(), 4);
    for (UICanvasScreenItem *screen : screens) {
        const _SCREEN_MAP_INFO info = screen->getScreenMapInfo();
        QCOMPARE(info.outputPort, -1);
        // The plain grid again: index 3 comes to (1920, 1080), and the widths of 1000 are replaced
        // by 1920.
        QCOMPARE(QRect(info.x, info.y, info.width, info.height),
                 QRect((info.index % 2) * 1920, (info.index / 2) * 1080, 1920, 1080));
    }
    // Ports taken off the screens are free at once in the list, although nothing has been saved
    // yet.
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->data(OutputCardListWidget::FlagRole).toInt() == OutputCardListWidget::ItemIsCurrent,
                 false);
    // Apply resets places and ports but keeps the chosen resolution.
    QCOMPARE(m_page->page()->groupInfo().resolutionIndex, int(ResolutionManager::CustomIndex));
}

void tst_SetScreenWindow::smallerGridSavesOnlyItsScreens()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    m_page->clickGroup(1);
    // The switch goes through the device, so the page follows only after a round trip.
    QTRY_COMPARE(m_page->page()->groupInfo().index, 1);
    QCOMPARE(m_page->screens().size(), 9);

    for (const char *name : {"spinBoxRow", "spinBoxCol"}) {
        auto *spin = child<QSpinBox>(m_page->page(), name);
        QCOMPARE(spin->value(), 3);
        // Key presses go through the spin box's own stepping, as an operator's do: 3 becomes 2.
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 2);
    }
    click(m_page->page(), "pushButtonApply");
    QCOMPARE(m_page->screens().size(), 4);
    auto *name = child<QLineEdit>(m_page->page(), "lineEditScreenName");
    name->setFocus();
    // The cursor stands behind the name, so the text is appended and gives "Wall 3x3 B".
    QTest::keyClicks(name, QStringLiteral(" B"));

    save(*m_page, true);
    QCOMPARE(m_page->model().screenGroup(1).name, QStringLiteral("Wall 3x3 B"));
    QCOMPARE(m_page->buttonTexts(), (QStringList{"Wall 2x2", "Wall 3x3 B"}));
    const _SCREEN_GROUP_INFO stored = m_page->model().screenGroup(1);
    QCOMPARE(stored.rows, 2);
    QCOMPARE(stored.columns, 2);
    // The five screens that fell out of the 3 x 3 grid must not remain in the stored record.
    QCOMPARE(int(stored.screens.size()), 4);
    int index = 0;
    for (const _SCREEN_MAP_INFO &screen : stored.screens) {
        // The screens are iterated in index order, so counting along proves 0 to 3 without a gap.
        QCOMPARE(screen.index, index++);
        QCOMPARE(screen.outputPort, -1);
    }
    // Save ends on the stored group, as the device holds it now.
    QCOMPARE(m_page->page()->groupInfo().index, 1);
    QCOMPARE(m_page->screens().size(), 4);
}

void tst_SetScreenWindow::customResolutionDragThenSave()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    m_page->prepare = [](DeviceModel &m) {
        storeGroup(m, 0, 1, 2, ResolutionManager::CustomIndex,
                   {screenRecord(0, 0, 0, QRect(0, 0, 1000, 1080)), screenRecord(1, 0, 1, QRect(1000, 0, 1000, 1080))});
    };
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    UICanvasView *view = m_page->view();
    // At this zoom one viewport pixel is two scene units, so the 65 pixels dragged below are 130
    // units.
    view->setZoom(0.5, 0.5);
    UICanvasScreenItem *left = m_page->screens().at(0);

    // (500, 540) is the middle of the left screen, well away from the edges, where a press might
    // resize instead of move.
    const QPoint from = view->mapFromScene(QPointF(500, 540));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step) {
        const QPoint p = from + QPoint(13 * step, 0);
        // Built by hand so that the event states the left button as held, which makes the move
        // part of a drag. The path is cut into five steps of 13 pixels, as a real drag sends many
        // moves.
        QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(65, 0));
    // Dragged by 130; the screen's 64 grid takes it toward 0.
    QCOMPARE(left->getScreenMapInfo().x, 128);

    save(*m_page, true);
    const _SCREEN_GROUP_INFO stored = m_page->model().screenGroup(0);
    QCOMPARE(int(stored.screens.size()), 2);
    const _SCREEN_MAP_INFO first = *stored.screens.begin();
    const _SCREEN_MAP_INFO second = *std::next(stored.screens.begin());
    // The leftmost screen starts at 0, the other keeps its distance.
    QCOMPARE(first.x, 0);
    // The left screen stood at 128 when saved; shifting both by that amount brings the right one
    // from 1000 to 872.
    QCOMPARE(second.x, 1000 - 128);
    // Stored widths are cut down to the 64 grid: 1000 becomes 15 * 64 = 960. The shifted place 872
    // and the height 1080 are not multiples of 64 and stay as they are.
    QCOMPARE(first.width, 960);
    QCOMPARE(second.width, 960);
    QCOMPARE(first.height, 1080);
}

// Checks one port for each reason that decides mark, label, picture and use, all from one
// configuration. A port used by the shown group wins over its card being used elsewhere (port 4),
// while a free port on another group's card is blocked with it (port 7).
void tst_SetScreenWindow::outputListMarks()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(SetScreenPageFixture::loadConfig(QStringLiteral(SETSCREEN_FIXTURES "/wall_outputs.json"))),
             qPrintable(m_page->error()));
    OutputCardListWidget *list = m_page->page()->outputList();

    enum Flag { Normal = OutputCardListWidget::ItemIsNormal, Current = OutputCardListWidget::ItemIsCurrent,
                // Absent is no flag of the list; it marks rows whose port must not be listed.
                Other = OutputCardListWidget::ItemIsOther, Absent = -1 };
    struct Row
    {
        // Printed when a check of this row fails, since the loop would otherwise not tell which
        // row it was.
        const char *what;
        int port;
        int flag;
        QString text;
        QString picture;
    };
    const QList<Row> table = {
        {"used here", 0, Current, "HDMI 1", "hdmi_signal"},
        {"named, used here", 1, Current, "Lobby Left", "hdmi_signal"},
        {"unnamed", 2, Normal, "HDMI 3", "hdmi_signal"},
        {"no signal", 3, Normal, "HDMI 4", "hdmi_signal_loss"},
        {"used here beats a card used by another group", 4, Current, "4K-HDMI 5", "hdmi_signal"},
        {"used by another group", 5, Other, "4K-HDMI 6", "hdmi_signal"},
        {"sibling of a port of another group", 7, Other, "4K-HDMI 8", "hdmi_signal"},
        {"8K card of another group", 9, Other, "8K-HDMI 10", "hdmi_signal"},
        {"other card kind", 12, Normal, "DVI 13", "dvi_signal"},
        {"other kind without signal", 13, Normal, "DVI 14", "dvi_signal_loss"},
        {"faulty", 14, Absent, QString(), QString()},
        {"last", 15, Normal, "DVI 16", "dvi_signal"},
    };
    // 16 ports less the faulty port 14.
    QCOMPARE(list->count(), 15);
    for (const Row &row : table) {
        QListWidgetItem *item = portItem(list, row.port);
        // Works both ways: a listed port that should be absent fails as well as a missing one.
        // Only the expected gap gets past this line with a null item.
        QVERIFY2((item != nullptr) == (row.flag != Absent), row.what);
        if (!item)
            continue;
        QVERIFY2(item->data(OutputCardListWidget::FlagRole).toInt() == row.flag, row.what);
        QVERIFY2(item->text() == row.text, row.what);
        // These roles travel in the drag's mime data together with the port number, so they have
        // to be right for a drop.
        QCOMPARE(item->data(OutputCardListWidget::KindRole).toString(), QStringLiteral("output"));
        QCOMPARE(item->data(OutputCardListWidget::ExtraRole).toString(), row.text);
        QCOMPARE(item->sizeHint(), QSize(212, 48));
        const QString path = QStringLiteral(":/device/resource/device/%1.png").arg(row.picture);
        // A missing resource gives an empty icon, and two empty pictures compare as equal, so the
        // path is checked first.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY2(picture(item->icon()) == picture(QIcon(path)), row.what);
        const bool pickable = row.flag != Other;
        // Enabled and selectable go together: a port of another group loses both, so it can be
        // neither picked nor dragged.
        QVERIFY2(item->flags().testFlag(Qt::ItemIsEnabled) == pickable, row.what);
        QVERIFY2(item->flags().testFlag(Qt::ItemIsSelectable) == pickable, row.what);
    }
    QVERIFY(list->dragEnabled());
    QVERIFY(!list->acceptDrops());

    // A greyed port cannot be picked with the mouse; a usable one can.
    QListWidgetItem *other = portItem(list, 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(other).center());
    QVERIFY(list->selectedItems().isEmpty());
    QListWidgetItem *normal = portItem(list, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(normal).center());
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{normal});
}

void tst_SetScreenWindow::droppedOutputBecomesThePort()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(SetScreenPageFixture::loadConfig(QStringLiteral(SETSCREEN_FIXTURES "/wall_outputs.json"))),
             qPrintable(m_page->error()));
    OutputCardListWidget *list = m_page->page()->outputList();
    // The middle of screen 3 in the 2 x 2 wall: 1920 + 960 and 1080 + 540.
    const QPointF screen3(2880, 1620);

    std::unique_ptr<QMimeData> usable(list->model()->mimeData({list->model()->index(list->row(portItem(list, 2)), 0)}));
    dropAt(m_page->view(), screen3, usable.get());
    QCOMPARE(m_page->screens().at(3)->getScreenMapInfo().outputPort, 2);
    save(*m_page, true);
    // Screens are ordered by index, so the last record is screen 3.
    QCOMPARE(m_page->model().screenGroup(0).screens.rbegin()->outputPort, 2);
    QCOMPARE(portItem(m_page->page()->outputList(), 2)->data(OutputCardListWidget::FlagRole).toInt(),
             int(OutputCardListWidget::ItemIsCurrent));

    // A port of another group reaches a screen only in a payload made by hand;
    // the device refuses it.
    list = m_page->page()->outputList();
    std::unique_ptr<QMimeData> foreign(list->model()->mimeData({list->model()->index(list->row(portItem(list, 5)), 0)}));
    dropAt(m_page->view(), screen3, foreign.get());
    QCOMPARE(m_page->screens().at(3)->getScreenMapInfo().outputPort, 5);
    BoxRecord box;
    // The question is not recorded here; only the error box after it matters.
    save(*m_page, true, nullptr, &box);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("保存大屏参数失败！"));
    // A refused store leaves port 2 on the device while the page keeps the operator's 5, so the
    // edit can be corrected and saved again.
    QCOMPARE(m_page->model().screenGroup(0).screens.rbegin()->outputPort, 2);
    QCOMPARE(m_page->screens().at(3)->getScreenMapInfo().outputPort, 5);
}

// failing names the one operation the device is to refuse, and warning is the toast expected for
// it. Both are empty when nothing fails.
void tst_SetScreenWindow::saveAsksFirst_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("warning");
    QTest::newRow("cancelled") << false << QString() << QString();
    QTest::newRow("confirmed") << true << QString() << QString();
    QTest::newRow("scenes not cleared") << true << "clearScene" << QStringLiteral("清空场景失败！");
    QTest::newRow("windows not cleared") << true << "clearWindow" << QStringLiteral("清空窗口失败！");
}

// Checks that nothing reaches the device without consent, and that after consent the steps come in
// a fixed order, whether or not a clearing step fails.
void tst_SetScreenWindow::saveAsksFirst()
{
    QFETCH(bool, confirm);
    QFETCH(QString, failing);
    QFETCH(QString, warning);
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    // The subtitle is on until Save switches it off.
    NET_SDK::_SCREEN_OSD_INFO osd = m_page->model().osdInfo();
    // Set in the model before the second client connects, so that the later notification shows a
    // real change from on to off.
    osd.visible = true;
    QVERIFY(m_page->model().setScreenOSDInfo(osd));
    DeviceConfigManage *other = m_page->device().newClient();
    QVERIFY2(other, qPrintable(m_page->device().error()));
    QSignalSpy subtitle(other, &DeviceConfigManage::syncOSDInfo);

    if (!failing.isEmpty())
        m_page->device().emulator().failNextCall(failing);
    RequestLog log(m_page->device().emulator());
    BoxRecord question;
    save(*m_page, confirm, &question);
    QVERIFY(question.seen);
    QCOMPARE(question.text, SaveQuestion);
    if (!confirm) {
        // Cancelling sends nothing at all, not even the store of the group.
        QCOMPARE(log.ops, QStringList());
        QVERIFY(m_page->model().osdInfo().visible);
        return;
    }
    // The store comes first because its refusal ends Save before anything is cleared, see
    // refusedStoreKeepsTheEdits(). A failed clearing does not stop the rest: the same nine
    // operations are expected then, with the refused one listed in place. Changing the order or
    // adding a request breaks this comparison.
    QCOMPARE(log.ops, (QStringList{"setScreenGroupInfo", "clearScene", "clearWindow", "setCurrentGroupIndex",
                                   "setScreenOSDVisible", "setCurrentGroupIndex", "getScreenGroupInfoList",
                                   "getSceneInfoList", "setCurrentGroupIndex"}));
    QCOMPARE(log.refused, failing.isEmpty() ? QStringList() : QStringList{failing});
    QVERIFY(!m_page->model().osdInfo().visible);
    // The notification may have arrived during save(), and wait() would look only for a further
    // one.
    QVERIFY(subtitle.count() > 0 || subtitle.wait());
    // The last notification counts, as it is the state the other client is left with.
    QVERIFY(!subtitle.last().first().value<NET_SDK::_SCREEN_OSD_INFO>().visible);
    QCOMPARE(toastText(), warning);
    // The window must take input again after Save, also when a clearing step failed.
    QVERIFY(m_page->window()->isEnabled());
}

void tst_SetScreenWindow::saveWithoutName()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    auto *name = child<QLineEdit>(m_page->page(), "lineEditScreenName");
    QCOMPARE(name->text(), QStringLiteral("Wall 2x2"));
    name->setFocus();
    // Select all and delete, so the name is emptied by typing as an operator would do it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    QVERIFY(name->text().isEmpty());
    RequestLog log(m_page->device().emulator());
    BoxRecord box;
    // The name is checked before the question, so this is the only box, and answerBox() is used
    // directly in place of save().
    answerBox(&box);
    click(m_page->page(), "pushButtonSave");
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("大屏名称不能为空！"));
    QCOMPARE(log.ops, QStringList());
}

// A refused store must lose nothing: the device keeps its old group and the page keeps the unsaved
// grid, ready for another try.
void tst_SetScreenWindow::refusedStoreKeepsTheEdits()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    // One row less turns 2 x 2 into 1 x 2, which gives the two screens below.
    QTest::keyClick(child<QSpinBox>(m_page->page(), "spinBoxRow"), Qt::Key_Down);
    click(m_page->page(), "pushButtonApply");
    QCOMPARE(m_page->screens().size(), 2);

    m_page->device().emulator().failNextCall(QStringLiteral("setScreenGroupInfo"));
    RequestLog log(m_page->device().emulator());
    BoxRecord box;
    save(*m_page, true, nullptr, &box);
    QCOMPARE(box.text, QStringLiteral("保存大屏参数失败！"));
    // Nothing follows the refused store, so scenes and windows are still there.
    QCOMPARE(log.ops, QStringList{"setScreenGroupInfo"});
    QCOMPARE(int(m_page->model().screenGroup(0).screens.size()), 4);
    QCOMPARE(m_page->screens().size(), 2);
    QCOMPARE(m_page->page()->groupInfo().rows, 1);
    QCOMPARE(child<QLineEdit>(m_page->page(), "lineEditScreenName")->text(), QStringLiteral("Wall 2x2"));
    QVERIFY(m_page->window()->isEnabled());
}

// Here the device gives no answer at all instead of a refusal. Save must end by itself with the
// same message and leave a page that can be used.
void tst_SetScreenWindow::stalledDeviceDuringSave()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    DeviceEmulator &emulator = m_page->device().emulator();
    QStringList unanswered;
    // The operation names are taken from the emulator's log: the pattern captures the first word
    // after "stalled: ", so it depends on the wording of that line.
    connect(&emulator, &DeviceEmulator::logMessage, this, [&unanswered](const QString &line) {
        static const QRegularExpression request(QStringLiteral("^stalled: (\\S+) from .* not answered"));
        const QRegularExpressionMatch match = request.match(line);
        if (match.hasMatch())
            unanswered << match.captured(1);
    });
    emulator.setStalled(true);
    BoxRecord box;
    save(*m_page, true, nullptr, &box);
    QCOMPARE(box.text, QStringLiteral("保存大屏参数失败！"));
    // Exactly one entry: the unanswered store is not sent again, and no later step of Save is
    // tried.
    QCOMPARE(unanswered, QStringList{"setScreenGroupInfo"});
    QVERIFY(m_page->window()->isEnabled());
    // Answers are let through again before cleanup() closes the page.
    emulator.setStalled(false);
    QCOMPARE(m_page->page()->groupInfo().index, 0);
}

void tst_SetScreenWindow::droppedLinkThenGroupZero()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    // Group 1 is shown first, so that the return to group 0 after the new login can be seen.
    m_page->clickGroup(1);
    QTRY_COMPARE(m_page->page()->groupInfo().index, 1);

    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        // Changed on the device while the client was away.
        QVERIFY(m_page->device().emulator().renameGroup(0, QStringLiteral("Lobby")));
        child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        // Set last: if a check in the lambda fails, it leaves early, the flag stays false, and the
        // wait below fails too.
        answered = true;
    });
    m_page->device().emulator().dropConnections();
    // Longer than the usual five seconds, since the client has to notice the lost link before it
    // opens the login.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_VERIFY(!m_page->window()->isReloginOpen());
    QTRY_COMPARE(m_page->page()->groupInfo().index, 0);
    QCOMPARE(m_page->page()->groupInfo().name, QStringLiteral("Lobby"));
    QCOMPARE(m_page->buttonTexts(), (QStringList{"Lobby", "Wall 3x3"}));
    QCOMPARE(m_page->screens().size(), 4);
}

void tst_SetScreenWindow::followsAnotherClient()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    DeviceConfigManage *other = m_page->device().newClient();
    QVERIFY2(other, qPrintable(m_page->device().error()));
    // Started after both logins, so the only request it should see is the other client's switch.
    RequestLog log(m_page->device().emulator());

    QVERIFY(other->setCurrentGroupIndex(1));
    QTRY_COMPARE(m_page->page()->groupInfo().index, 1);
    QCOMPARE(m_page->screens().size(), 9);
    // The page follows without asking the device again.
    QCOMPARE(log.ops, QStringList{"setCurrentGroupIndex"});

    // A copy, so the client's own record stays as it is until the device takes the change. One of
    // the nine screens is removed, and the page then falls back to group 0 although group 1 still
    // has its button.
    _SCREEN_GROUP_INFO side = other->getScreenGroupInfo(1);
    side.name = QStringLiteral("Side");
    side.screens.erase(side.screens.begin());
    QVERIFY(other->setScreenGroupInfo(side));
    QTRY_COMPARE(m_page->buttonTexts(), (QStringList{"Wall 2x2", "Side"}));
    QTRY_COMPARE(m_page->page()->groupInfo().index, 0);

    ControlChannel front(&m_page->device().emulator());
    // Everything after the index is the name, blanks included.
    QCOMPARE(front.execute(QStringLiteral("rename-group 0 Front Wall")), QStringLiteral("ok"));
    QTRY_COMPARE(m_page->buttonTexts(), (QStringList{"Front Wall", "Side"}));
    QVERIFY(front.execute(QStringLiteral("rename-group 7 Nowhere")).startsWith(QLatin1String("error")));
    QVERIFY(front.execute(QStringLiteral("status")).contains(QStringLiteral("  screen ports: 0 1 2 3")));
}

// The device refuses a switch: the switcher, the form and the canvas all
// keep the group shown, and the same button is a new try.
void tst_SetScreenWindow::refusedSwitchKeepsTheShownGroup()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    ScreenSwitchWidget *switcher = m_page->page()->screenSwitchWidget();
    // Finds a button by the group it stands for, since a row number need not equal the group
    // index. Null when no row has that group.
    auto button = [switcher](int group) -> ScreenSwitchButton * {
        for (int row = 0; row < switcher->listWidget()->count(); ++row) {
            ScreenSwitchButton *b = switcher->buttonAt(row);
            if (b && b->id() == group)
                return b;
        }
        return nullptr;
    };
    ControlChannel front(&m_page->device().emulator());
    // The refusal is for one call only, so the second click on the same button below goes through.
    QCOMPARE(front.execute(QStringLiteral("fail setCurrentGroupIndex")), QStringLiteral("ok"));
    BoxRecord box;
    answerBox(&box);
    m_page->clickGroup(1);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("切换大屏失败！"));
    QCOMPARE(m_page->page()->groupInfo().index, 0);
    QCOMPARE(m_page->screens().size(), 4);
    QVERIFY(button(0)->isChecked());
    QVERIFY(!button(1)->isChecked());

    m_page->clickGroup(1);
    QTRY_COMPARE(m_page->page()->groupInfo().index, 1);
    QCOMPARE(m_page->screens().size(), 9);
    QVERIFY(button(1)->isChecked());
    QCOMPARE(m_page->model().currentGroupIndex(), 1);
}

// The shown group is deleted on the device itself, with no other client involved. The page must
// end on a group that still exists, and must not bring the deleted one back.
void tst_SetScreenWindow::vanishedGroupGivesGroupZero()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    m_page->clickGroup(1);
    QTRY_COMPARE(m_page->page()->groupInfo().index, 1);
    QVERIFY(m_page->device().emulator().deleteScreen(1));

    answerNextModal([](QWidget *modal) {
        QVERIFY(qobject_cast<ErrorPortSettingsDialog *>(modal));
        click(modal, "pushButtonOk");
    });
    click(m_page->page(), "pushButtonSetErrorPort");
    // Once the port dialog has been confirmed, the page must have given up the deleted group and
    // show group 0.
    QTRY_COMPARE(m_page->page()->groupInfo().index, 0);
    QCOMPARE(m_page->buttonTexts(), QStringList{"Wall 2x2"});
    QCOMPARE(m_page->screens().size(), 4);

    save(*m_page, true);
    // Asking the model for a missing group gives a record with a negative index, so this shows
    // that Save did not store group 1 again.
    QVERIFY(m_page->model().screenGroup(1).index < 0);
    QCOMPARE(int(m_page->model().screenGroups().size()), 1);
}

void tst_SetScreenWindow::attributeFormWithoutGroup()
{
    ScreenWindowAttributWidget form;
    form.show();
    QSignalSpy applied(&form, &ScreenWindowAttributWidget::apply);
    // With no group set there is nothing to write to, so Apply stays silent instead of sending its
    // signal.
    click(&form, "pushButtonApply");
    QCOMPARE(applied.count(), 0);
    auto *combo = child<QComboBox>(&form, "comboBoxResolution");
    // The two fixed resolutions are offered even without a device; the item data holds the
    // resolution index, which is not the row.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemData(0).toInt(), 23);
    QCOMPARE(combo->itemData(1).toInt(), 42);
    QCOMPARE(combo->currentIndex(), 0);
}

// Values beyond what the boxes allow are pulled to the nearest limit when shown, 20 rows to 11 and
// 0 columns to 1, and logical rows from 7 to 3. Apply then writes the shown values back, so the
// record changes even though the operator edited nothing.
void tst_SetScreenWindow::attributeFormRanges()
{
    ScreenWindowAttributWidget form;
    form.show();
    _SCREEN_GROUP_INFO group;
    group.index = 3;
    group.rows = 20;
    group.columns = 0;
    group.logicRows = 7;
    group.logicColumns = -2;
    // The form keeps this pointer and Apply writes through it, so the group must live for as long
    // as the form can be applied.
    form.setScreenGroupInfo(&group);
    QCOMPARE(child<QSpinBox>(&form, "spinBoxRow")->value(), 11);
    QCOMPARE(child<QSpinBox>(&form, "spinBoxCol")->value(), 1);
    QCOMPARE(child<QSpinBox>(&form, "spinBoxRowLogic")->value(), 3);
    QCOMPARE(child<QSpinBox>(&form, "spinBoxColLogic")->value(), 1);
    auto *rows = child<QSpinBox>(&form, "spinBoxRow");
    // Already at the upper limit, so a further step changes nothing.
    QTest::keyClick(rows, Qt::Key_Up);
    QCOMPARE(rows->value(), 11);
    click(&form, "pushButtonApply");
    QCOMPARE(group.rows, 11);
    QCOMPARE(group.columns, 1);
    QCOMPARE(group.logicRows, 3);
    QCOMPARE(group.logicColumns, 1);
}

// A resolution the combo box does not list can only be shown as row 0. Writing that row back would
// silently turn 7 into 23, so Apply keeps the record's value until the operator picks an entry.
void tst_SetScreenWindow::attributeFormKeepsUnknownResolution()
{
    ScreenWindowAttributWidget form;
    form.show();
    _SCREEN_GROUP_INFO group;
    group.index = 0;
    group.resolutionIndex = 7;
    form.setScreenGroupInfo(&group);
    auto *combo = child<QComboBox>(&form, "comboBoxResolution");
    QCOMPARE(combo->currentIndex(), 0);
    click(&form, "pushButtonApply");
    QCOMPARE(group.resolutionIndex, 7);

    // The operator's pick is taken.
    combo->setFocus();
    // Stepping down from row 0 is a pick by the operator, so 42 now replaces the kept 7.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentData().toInt(), 42);
    click(&form, "pushButtonApply");
    QCOMPARE(group.resolutionIndex, 42);

    // A listed resolution follows the current entry.
    group.resolutionIndex = 23;
    // Setting the group again starts afresh: neither the earlier 7 nor the pick of 42 may carry
    // over.
    form.setScreenGroupInfo(&group);
    QCOMPARE(combo->currentData().toInt(), 23);
    click(&form, "pushButtonApply");
    QCOMPARE(group.resolutionIndex, 23);
}

void tst_SetScreenWindow::attributeEditorFollowsResolution()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    ScreenWindowAttributWidget *form = m_page->page()->attributeWidget();
    UICanvasView *view = m_page->view();
    // The scene position is mapped at each click, so the helper holds at whatever zoom the page
    // has chosen.
    auto clickScreen = [view](const QPointF &scenePos) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scenePos));
    };
    clickScreen(QPointF(960, 540));
    QTRY_VERIFY(form->nodeEditor());
    QCOMPARE(view->getCurrentSelectedNode(), m_page->screens().at(0)->getCurrentNode());
    // With the built-in resolution the geometry is fixed, so the editor is shown but locked.
    QVERIFY(!form->nodeEditor()->isEnabled());

    auto *combo = child<QComboBox>(form, "comboBoxResolution");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentData().toInt(), 42);
    // The choice in the combo box unlocks the editor at once, without Apply.
    QVERIFY(form->nodeEditor()->isEnabled());

    // The middle of screen 1, at 1920 + 960. Selecting another screen must keep the editor
    // unlocked and not return it to its first state.
    clickScreen(QPointF(2880, 540));
    QTRY_COMPARE(view->getCurrentSelectedNode(), m_page->screens().at(1)->getCurrentNode());
    QVERIFY(form->nodeEditor());
    QVERIFY(form->nodeEditor()->isEnabled());
}

// The .moc include below has to stay in this file, because the Q_OBJECT class is declared here and
// not in a header.
KR_CLIENT_TEST_MAIN(tst_SetScreenWindow)
#include "tst_SetScreenWindow.moc"
