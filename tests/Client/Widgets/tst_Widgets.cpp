/*
 * Checks the custom widgets and the navigation list model by themselves, without a device or a
 * page. Numeric rules such as scaling, limits, swapped bounds and step sizes are checked through
 * setters and getters, and drawing is checked by grabbing a widget into an image, which paints it
 * at once without a visible window. The navigation tests feed the model from strings or an XML
 * file and compare both the tree and the flat list of visible rows derived from it. Each test
 * builds its own objects, so the tests share no state and do not depend on their order.
 */
#include "Widgets/QtColorProgressBar.h"
#include "Widgets/QtGaugeProgress.h"
#include "Widgets/QtNavListModel.h"
#include "Widgets/QtNavListView.h"
#include "Widgets/QtRoundProgressBar.h"
#include "Widgets/QtStateProgressBar.h"
#include "Widgets/QtWaitProgressBar.h"

#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

class tst_Widgets : public QObject
{
    Q_OBJECT

private slots:
    void waitIndicatorScale_data();
    void waitIndicatorScale();
    void rotationSteps_data();
    void rotationSteps();
    void paintedFramesTurnTheFigure();
    void everyStylePaints_data();
    void everyStylePaints();
    void figureCentredInWideWidget();
    void setForegroundColorRepaintsOnChange();
    void initialValues();
    void roundAndColorBars();
    void gaugeStoresAndReportsLimitedValue();
    void gaugeRadiusAnimation();
    void stateBar();
    void navSetItems();
    void navSetItemsEdgeCases();
    void navReadData();
    void navReadDataBadFile();
    void navCollapse();
    void navViewSetters();
};

// The scale is the shorter side divided by 100, the size of the figure's own units. 200 x 120 and
// 120 x 120 both give 1.2, and 50 x 300 gives 0.5, so the figure fits whichever side is shorter.
void tst_Widgets::waitIndicatorScale_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("200x120") << QSize(200, 120) << 1.2;
    QTest::newRow("120x120") << QSize(120, 120) << 1.2;
    QTest::newRow("50x300") << QSize(50, 300) << 0.5;
    QTest::newRow("100x100") << QSize(100, 100) << 1.0;
}

void tst_Widgets::waitIndicatorScale()
{
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QCOMPARE(QtWaitProgressBar::scaleFor(size), scale);
}

// Ten steps of 36 make a full turn, and the angle returns to 0 instead of reaching 360: 324 + 36
// gives 0, then 36 again. Anticlockwise angles are negative and wrap in the same way, -324 - 36
// giving 0. The eleventh value shows that the turn goes on after the wrap.
void tst_Widgets::rotationSteps_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<QList<int>>("angles");
    QTest::newRow("clockwise") << true << QList<int>{36, 72, 108, 144, 180, 216, 252, 288, 324, 0, 36};
    QTest::newRow("anticlockwise") << false << QList<int>{-36, -72, -108, -144, -180, -216, -252, -288, -324, 0, -36};
}

void tst_Widgets::rotationSteps()
{
    QFETCH(bool, clockwise);
    QFETCH(QList<int>, angles);
    int angle = 0;
    for (int expected : qAsConst(angles)) {
        angle = QtWaitProgressBar::nextAngle(angle, 36, clockwise);
        QCOMPARE(angle, expected);
    }
}

// Painting is what advances the angle, by one step for each frame. No event loop runs between the
// grabs, so the active timer adds no frames of its own and the angle can be predicted exactly.
void tst_Widgets::paintedFramesTurnTheFigure()
{
    QtWaitProgressBar bar(3);
    bar.resize(120, 120);
    QCOMPARE(bar.angle(), 0);
    QCOMPARE(bar.timer()->interval(), 100);
    QVERIFY(bar.timer()->isActive());
    for (int frame = 1; frame <= 10; ++frame) {
        bar.grab();
        QCOMPARE(bar.angle(), (frame * 36) % 360);
    }
    // The tenth frame ended at (10 * 36) % 360 = 0, so the first step the other way gives -36.
    bar.setClockwise(false);
    bar.grab();
    QCOMPARE(bar.angle(), -36);
}

void tst_Widgets::everyStylePaints_data()
{
    QTest::addColumn<int>("style");
    for (int style = 0; style <= 8; ++style)
        QTest::newRow(qPrintable(QStringLiteral("style %1").arg(style))) << style;
}

void tst_Widgets::everyStylePaints()
{
    QFETCH(int, style);
    QtWaitProgressBar bar(style);
    bar.resize(100, 100);
    bar.setForegroundColor(QColor(255, 0, 0));
    QImage image = bar.grab().toImage();
    bool foreground = false;
    for (int y = 0; y < image.height() && !foreground; ++y) {
        for (int x = 0; x < image.width() && !foreground; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The bounds are loose because smoothed edges and shading mix the red with other
            // colours. One clearly red pixel is enough, and the flag in both loop conditions ends
            // the search there.
            foreground = c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    }
    QVERIFY2(foreground, "the figure uses the foreground colour");
}

void tst_Widgets::figureCentredInWideWidget()
{
    // 200x120: the figure is 120 units wide (scale 1.2) in the middle; the side
    // strips stay empty.
    QtWaitProgressBar bar(1);
    bar.resize(200, 120);
    bar.setForegroundColor(Qt::red);
    const QImage image = bar.grab().toImage();
    // A point in the left strip serves as the reference for empty, so the test does not depend on
    // the actual background colour of the widget.
    const QColor background = image.pixelColor(5, 60);
    QCOMPARE(image.pixelColor(195, 60), background);
    QVERIFY(image.pixelColor(100, 60) != background);
    // Disc of radius 60 centred on (100, 60): its left edge at x = 40.
    QVERIFY(image.pixelColor(45, 60) != background);
    QCOMPARE(image.pixelColor(35, 60), background);
}

void tst_Widgets::setForegroundColorRepaintsOnChange()
{
    QtWaitProgressBar bar(0);
    // Black is already the initial colour, so the first call sets an unchanged value and the
    // second a new one. The stored colour must be right after both.
    bar.setForegroundColor(Qt::black);
    QCOMPARE(bar.foregroundColor(), QColor(Qt::black));
    bar.setForegroundColor(QColor(1, 2, 3));
    QCOMPARE(bar.foregroundColor(), QColor(1, 2, 3));
}

void tst_Widgets::initialValues()
{
    QtWaitProgressBar bar(5);
    QCOMPARE(bar.foregroundColor(), QColor(Qt::black));
    QCOMPARE(bar.backgroundColor(), QColor(Qt::lightGray));
    QVERIFY(bar.clockwise());
    QCOMPARE(bar.rotateStep(), 36);
    QCOMPARE(bar.waitStyle(), 5);
}

void tst_Widgets::roundAndColorBars()
{
    QtRoundProgressBar round;
    // Bounds given in the wrong order are swapped. The value is then held within them: 150 becomes
    // 100, lowering the maximum to 50 pulls the value down with it, and -3 becomes 0.
    round.setRange(100, 0);
    QCOMPARE(round.minimum(), 0.0);
    QCOMPARE(round.maximum(), 100.0);
    round.setValue(150.0);
    QCOMPARE(round.value(), 100.0);
    round.setMaximum(50);
    QCOMPARE(round.value(), 50.0);
    round.setValue(-3);
    QCOMPARE(round.value(), 0.0);
    round.resize(80, 80);
    round.grab();

    QtColorProgressBar color;
    color.setRange(10, 20);
    color.setValue(5);
    QCOMPARE(color.value(), 10.0);
    // A minimum above the maximum also swaps the two: 30 against a maximum of 20 gives the range
    // 20 to 30. The value of 10 now lies below it and is raised to 20.
    color.setMinimum(30);
    QCOMPARE(color.minimum(), 20.0);
    QCOMPARE(color.maximum(), 30.0);
    QCOMPARE(color.value(), 20.0);
    color.resize(200, 20);
    color.grab();
}

void tst_Widgets::gaugeStoresAndReportsLimitedValue()
{
    QtGaugeProgress gauge;
    gauge.setRange(0, 100);
    QSignalSpy changed(&gauge, &QtGaugeProgress::valueChanged);
    gauge.setValue(150.7);
    QCOMPARE(gauge.value(), 100.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 100);
    gauge.setValue(42.9);
    // The signal carries an int with the fraction cut off, so 42.9 is reported as 42; rounding
    // would give 43.
    QCOMPARE(changed.at(1).at(0).toInt(), 42);
    // The same value again: nothing.
    gauge.setValue(42.9);
    QCOMPARE(changed.count(), 2);
    gauge.resize(120, 120);
    gauge.grab();
}

void tst_Widgets::gaugeRadiusAnimation()
{
    QtGaugeProgress gauge;
    QCOMPARE(gauge.radius(), 85);
    gauge.setStateFlag(true);
    // More calls than needed, to show that the shrinking stops: the radius goes from 85 to 78 and
    // stays there. The second value is the distance from the start, 78 - 85 = -7.
    for (int i = 0; i < 20; ++i)
        gauge.updateRadius(QVariant());
    QCOMPARE(gauge.radius(), 78);
    QCOMPARE(gauge.secondValue(), -7);
    gauge.setStateFlag(false);
    // The flag alone sets the direction, and the argument is ignored: three calls with 99 grow the
    // radius by one each, 78 + 3 = 81. The twenty calls after that stop at the starting radius of
    // 85.
    for (int i = 0; i < 3; ++i)
        gauge.updateRadius(QVariant(99));
    QCOMPARE(gauge.radius(), 81);
    for (int i = 0; i < 20; ++i)
        gauge.updateRadius(QVariant());
    QCOMPARE(gauge.radius(), 85);
    QCOMPARE(gauge.secondValue(), 0);
}

void tst_Widgets::stateBar()
{
    QtStateProgressBar bar;
    bar.setMaximum(10);
    bar.setValue(5);
    QCOMPARE(bar.value(), 5);
    // The value of 5 no longer fits and becomes 2, one below the new maximum and not the maximum
    // itself.
    bar.setMaximum(3);
    QCOMPARE(bar.maximum(), 3);
    QCOMPARE(bar.value(), 2);
    // Values out of range are ignored, not limited: 4 and -1 both leave 2 in place, while 3, equal
    // to the maximum, is taken.
    bar.setValue(4);
    QCOMPARE(bar.value(), 2);
    bar.setValue(-1);
    QCOMPARE(bar.value(), 2);
    bar.setValue(3);
    QCOMPARE(bar.value(), 3);
    // A maximum of zero or less is ignored too, so the bar keeps its last usable range.
    bar.setMaximum(0);
    QCOMPARE(bar.maximum(), 3);
    bar.setMaximum(-4);
    QCOMPARE(bar.maximum(), 3);
    bar.resize(300, 40);
    bar.grab();
}

void tst_Widgets::navSetItems()
{
    QtNavListModel model;
    // Each entry is text, parent text, collapse flag and info, divided by bars. An empty parent
    // makes a top node, so A, D and F are at the top, B and C are under A, and E is under D. The
    // flag of 1 on D hides E from the rows but keeps it in the tree.
    model.setItems({QStringLiteral("A||0|infoA"), QStringLiteral("B|A|0|infoB"), QStringLiteral("C|A|0|"),
                    QStringLiteral("D||1|infoD"), QStringLiteral("E|D|0|infoE"), QStringLiteral("F||0|")});
    QCOMPARE(model.treeNodes().size(), 3);
    QCOMPARE(model.treeNodes().at(0)->text, QStringLiteral("A"));
    QCOMPARE(model.treeNodes().at(0)->info, QStringLiteral("infoA"));
    QCOMPARE(model.treeNodes().at(0)->children.size(), 2);
    QCOMPARE(model.treeNodes().at(0)->children.at(0)->text, QStringLiteral("B"));
    QCOMPARE(model.treeNodes().at(0)->children.at(0)->level, 2);
    QVERIFY(model.treeNodes().at(1)->collapse);
    // Visible rows: A, B, C, D (collapsed, E hidden), F.
    QCOMPARE(model.rowCount(), 5);
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row).data().toString();
    QCOMPARE(texts, QStringList({"A", "B", "C", "D", "F"}));
    // Last flags: C ends the expanded A; F has no children and is its own last row.
    QVERIFY(model.index(2).data(QtNavListModel::LastRole).toBool());
    QVERIFY(!model.index(1).data(QtNavListModel::LastRole).toBool());
    QVERIFY(model.index(4).data(QtNavListModel::LastRole).toBool());
}

void tst_Widgets::navSetItemsEdgeCases()
{
    QtNavListModel model;
    model.setItems({QStringLiteral("A||0|x")});
    QCOMPARE(model.rowCount(), 1);
    // An empty list is ignored and the earlier content stays, so clearing the model this way does
    // not work.
    model.setItems({});
    QCOMPARE(model.rowCount(), 1);
    // Too few parts are skipped; empty parts are kept.
    model.setItems({QStringLiteral("bad|entry"), QStringLiteral("P|||"), QStringLiteral("Q|P||")});
    QCOMPARE(model.treeNodes().size(), 1);
    QCOMPARE(model.treeNodes().at(0)->children.size(), 1);
    QVERIFY(!model.treeNodes().at(0)->collapse);
}

void tst_Widgets::navReadData()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // Nested item elements become children, and missing attributes are read as empty or not
    // collapsed. Visible are Devices, its two cards, Settings and the node of the comment, which
    // makes five rows; Users is hidden under the collapsed Settings.
    file.write("<root><layout>"
               "<item label=\"Devices\" collapse=\"0\" info=\"3\"><item label=\"Card 1\" info=\"a\"/><item label=\"Card 2\"/></item>"
               "<item label=\"Settings\" collapse=\"1\"><item label=\"Users\"/></item>"
               "<!-- a comment -->"
               "</layout></root>");
    // Closed before reading so that the written text is flushed to disk. The file itself remains
    // until the QTemporaryFile object goes.
    file.close();
    QtNavListModel model;
    model.readData(file.fileName());
    QCOMPARE(model.treeNodes().size(), 3);
    QCOMPARE(model.treeNodes().at(0)->text, QStringLiteral("Devices"));
    QCOMPARE(model.treeNodes().at(0)->info, QStringLiteral("3"));
    QCOMPARE(model.treeNodes().at(0)->children.at(0)->info, QStringLiteral("a"));
    QVERIFY(model.treeNodes().at(1)->collapse);
    // The comment still makes a node, with empty texts.
    QCOMPARE(model.treeNodes().at(2)->text, QString());
    QCOMPARE(model.rowCount(), 5);
}

// A failed read must leave the existing content alone. The two cases fail at different stages: the
// first file cannot be opened, the second opens but its XML breaks off inside a tag.
void tst_Widgets::navReadDataBadFile()
{
    QtNavListModel model;
    model.setItems({QStringLiteral("A||0|x")});
    model.readData(QStringLiteral("/nonexistent/file.xml"));
    QCOMPARE(model.rowCount(), 1);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("<root><layout><item label=");
    file.close();
    model.readData(file.fileName());
    QCOMPARE(model.rowCount(), 1);
}

void tst_Widgets::navCollapse()
{
    QtNavListModel model;
    model.setItems({QStringLiteral("A||0|"), QStringLiteral("B|A|0|"), QStringLiteral("C|A|0|"), QStringLiteral("D||0|")});
    QCOMPARE(model.rowCount(), 4);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // collapse() toggles. The first call removes the children B and C as a single range, rows 1 to
    // 2 just below A, and the second inserts them again. One signal for the range keeps an
    // attached view in step with the row count.
    model.collapse(model.index(0));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 2);
    model.collapse(model.index(0));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(inserted.count(), 1);
    // A node without children is left alone.
    model.collapse(model.index(3));
    QCOMPARE(model.rowCount(), 4);
    // An invalid index belongs to no node and changes nothing.
    model.collapse(QModelIndex());
    QCOMPARE(model.rowCount(), 4);
}

void tst_Widgets::navViewSetters()
{
    QtNavListView view;
    view.setData({QStringLiteral("A||0|"), QStringLiteral("B|A|0|i")});
    QCOMPARE(view.model()->rowCount(), 2);
    view.setInfoVisible(false);
    view.setLineVisible(false);
    view.setIconBgcVisible(false);
    view.setIconStyle(QtNavListView::IconStyleTriangle);
    view.setLineColor(Qt::red);
    // The colours are read back by position, counted from 0: backColor(1) is the second argument
    // here and textColor(2) the third one below.
    view.setBackColor(Qt::white, Qt::blue, Qt::gray);
    view.setTextColor(Qt::black, Qt::white, Qt::darkGray);
    QVERIFY(!view.infoVisible());
    QVERIFY(!view.lineVisible());
    QVERIFY(!view.iconBgcVisible());
    QCOMPARE(view.iconStyle(), QtNavListView::IconStyleTriangle);
    QCOMPARE(view.lineColor(), QColor(Qt::red));
    QCOMPARE(view.backColor(1), QColor(Qt::blue));
    QCOMPARE(view.textColor(2), QColor(Qt::darkGray));
    view.resize(200, 200);
    // Paints the rows once with all the settings changed, so that the drawing code also runs with
    // the info, line and icon background switched off.
    view.grab();
}

// Creates the QApplication before the test object, since Qt widgets cannot be constructed without
// one.
QTEST_MAIN(tst_Widgets)
#include "tst_Widgets.moc"
