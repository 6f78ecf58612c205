/*
 * Checks how a shared style configuration changes the whole application: its palette, its style
 * sheet, its translators and the style class set on single widgets. Sheets come from .rcc files
 * that a test registers before calling init(), which reads the sheet and the name of the property
 * that holds a widget's class. The configuration object and qApp outlive each test, and Qt Test
 * runs the slots in the order they are declared, so state carries over. The test of the defaults
 * must therefore stay first, and a test that changes colours puts them back.
 */
#include "CustomStyleConfig.h"
#include "CustomWidget.h"

#include "LogCapture.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QtTest>

namespace {

// The expected name of the dynamic property that the sheet's selectors match on. The configuration
// learns it in init() and reports an empty name before that.
const char *const kPropertyName = "LightStyleProperty";

// Counts the LanguageChange events that installing a translator sends to the application.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    // A filter on the application object sees the events of all objects in its thread, so the
    // check on watched leaves out LanguageChange events that go to widgets. The base call returns
    // false, and the event goes on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

class PaintingWidget : public CustomWidget
{
public:
    int paints = 0;

protected:
    // Paints only the top left 10 x 10 pixels, so one grab can show both the hook's colour and the
    // background around it.
    void customPaint(QPainter *painter) override
    {
        ++paints;
        painter->fillRect(0, 0, 10, 10, QColor(0, 200, 0));
    }
};

// grab() renders the widget off screen, so it need not be shown. The centre comes from the image's
// own size and so holds on a scaled display too.
QColor centreColour(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A file that can't be opened and an empty file both give an empty array, so callers check for
// emptiness before they use the result.
QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class tst_Sollux : public QObject
{
    Q_OBJECT

private slots:
    void defaultsBeforeInit();
    void backgroundSurvivesTextColour();
    void highLightOnlyStored();
    void initReadsRootSheet();
    void sheetImagesExist();
    void initCutsAtNul();
    void initWithoutSheetClears();
    void styleWithoutRepolish();
    void customWidgetPaintsBackgroundAndHook();
    void loadLanguage_data();
    void loadLanguage();
    void nullWidgetIgnored();

private:
    void registerSheet(const QString &name);
    void unregisterSheet();
    // Path of the resource file registered now, or empty when there is none. It carries over from
    // one test to the next.
    QString m_registered;
};

// Drops the previous file first, so at most one sheet registered here is in place. The path is
// stored only after registration succeeds, so unregisterSheet() never sees one that failed.
void tst_Sollux::registerSheet(const QString &name)
{
    unregisterSheet();
    const QString path = QStringLiteral(KR_SHEET_DIR "/%1.rcc").arg(name);
    QVERIFY2(QResource::registerResource(path), qPrintable(path));
    m_registered = path;
}

// Clearing the path makes a second call do nothing, so tests may call this without knowing what
// ran before.
void tst_Sollux::unregisterSheet()
{
    if (!m_registered.isEmpty())
        QResource::unregisterResource(m_registered);
    m_registered.clear();
}

void tst_Sollux::defaultsBeforeInit()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    QCOMPARE(config, CustomStyleConfig::getInstance());
    QVERIFY(config->styleProperty().isEmpty());
    QCOMPARE(config->getNormalBackgroundColor(), QColor(7, 77, 139));
    QCOMPARE(config->getNormalTextColor(), QColor(255, 255, 255));
    QCOMPARE(config->getHighLightColor(), QColor(243, 125, 40));

    const QPalette palette = QApplication::palette();
    // A palette keeps separate brushes for each group. Checking only Active would miss a colour
    // lost when the window loses focus or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.brush(group, QPalette::Window).color(), QColor(7, 77, 139));
        QCOMPARE(palette.brush(group, QPalette::Window).style(), Qt::SolidPattern);
        QCOMPARE(palette.brush(group, QPalette::WindowText).color(), QColor(255, 255, 255));
    }

    // Before init no property name is known, so no class can be set.
    QWidget widget;
    config->setCurrentStyle(&widget, QStringLiteral("BottomLineWidget"), false);
    QVERIFY(!widget.property(kPropertyName).isValid());
}

void tst_Sollux::backgroundSurvivesTextColour()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    const QColor background(10, 20, 30);
    const QColor text(200, 210, 220);
    // The background goes first on purpose: the text colour set afterwards must change the
    // existing palette and not start from a fresh one, or the background would be lost.
    config->setNormalBackgroundColor(background);
    config->setNormalTextColor(text);

    QCOMPARE(config->getNormalBackgroundColor(), background);
    QCOMPARE(config->getNormalTextColor(), text);
    const QPalette palette = QApplication::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.brush(group, QPalette::Window).color(), background);
        QCOMPARE(palette.brush(group, QPalette::WindowText).color(), text);
    }

    // The defaults are put back because the configuration and the application palette stay alive
    // for the tests that follow.
    config->setNormalBackgroundColor(QColor(7, 77, 139));
    config->setNormalTextColor(QColor(255, 255, 255));
}

void tst_Sollux::highLightOnlyStored()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    const QPalette before = QApplication::palette();
    config->setHighLightColor(QColor(1, 2, 3));
    QCOMPARE(config->getHighLightColor(), QColor(1, 2, 3));
    // Compares the whole palette, so a highlight colour that reached any role would fail the test.
    QCOMPARE(QApplication::palette(), before);
    config->setHighLightColor(QColor(243, 125, 40));
}

void tst_Sollux::initReadsRootSheet()
{
    registerSheet(QStringLiteral("root-sheet"));
    // Starts from an empty sheet, so the text found afterwards can only come from init().
    qApp->setStyleSheet(QString());
    // The expectation has to be set before the call. It also works the other way: the test fails
    // if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
    {
        LogCapture log;
        CustomStyleConfig::getInstance()->init();
        QCOMPARE(log.lines(), QStringList{"kr.sollux: CustomStyleConfig::init"});
    }

    QCOMPARE(CustomStyleConfig::getInstance()->styleProperty(), QString::fromLatin1(kPropertyName));
    const QByteArray rootSheet = fileBytes(QStringLiteral(KR_CLIENT_SHEET));
    QVERIFY(!rootSheet.isEmpty());
    // Latin-1 turns each byte into one character, so this compares the applied sheet with the file
    // byte for byte.
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(rootSheet));
}

void tst_Sollux::sheetImagesExist()
{
    const QString sheet = QString::fromLatin1(fileBytes(QStringLiteral(":/qss/light.css")));
    QVERIFY(!sheet.isEmpty());

    const QStringList classes = {"DefaultTitleBar", "maxNormal", "maxed", "DefaultWidget", "BottomLineWidget",
                                 "TransparentBgWidget", "Transparent", "GroupTitle", "GroupContent", "GroupWidget",
                                 "ImageView", "DownLoadItemView", "LeftBar", "LeftBarItem", "LeftBarItemSelected",
                                 "LargeTitle", "LinkButton"};
    for (const QString &name : classes)
        QVERIFY2(sheet.contains(QStringLiteral("[LightStyleProperty='%1']").arg(name)), qPrintable(name));

    QSet<QString> referenced;
    const QRegularExpression url(QStringLiteral("url\\((:/qss/images/[^)]+)\\)"));
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        referenced.insert(it.next().captured(1));
    // Without this check, a pattern that matches nothing would leave the loop below empty and the
    // test would pass.
    QVERIFY(!referenced.isEmpty());
    for (const QString &name : qAsConst(referenced)) {
        // Loading decodes the picture, so a damaged file fails as well as a missing one.
        QImage image(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
    }

    int images = 0;
    for (QDirIterator it(QStringLiteral(":/qss/images")); it.hasNext(); it.next())
        ++images;
    // Counts the directory's entries whether the sheet refers to them or not. Adding or removing
    // an image means changing this number.
    QCOMPARE(images, 36);
}

void tst_Sollux::initCutsAtNul()
{
    registerSheet(QStringLiteral("nul-sheet"));
    QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
    CustomStyleConfig::getInstance()->init();
    // Only the text before the NUL byte is applied. The widget below then shows that the shortened
    // sheet still works: a new CustomWidget has the class DefaultWidget and takes its colour.
    QCOMPARE(qApp->styleSheet(),
             QStringLiteral("QWidget[LightStyleProperty='DefaultWidget'] { background: rgb(1, 2, 3); }\n"));

    CustomWidget widget;
    widget.resize(40, 30);
    QCOMPARE(centreColour(&widget), QColor(1, 2, 3));
    unregisterSheet();
}

void tst_Sollux::initWithoutSheetClears()
{
    unregisterSheet();
    // Sets a sheet first to show that init() replaces it with nothing when it finds no sheet, and
    // does not leave the old look in place.
    qApp->setStyleSheet(QStringLiteral("QWidget { background: red; }"));
    QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
    CustomStyleConfig::getInstance()->init();
    QVERIFY(qApp->styleSheet().isEmpty());
}

void tst_Sollux::styleWithoutRepolish()
{
    registerSheet(QStringLiteral("root-sheet"));
    QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    config->init();

    CustomWidget widget;
    widget.resize(60, 40);
    // Showing the widget polishes it with its first class. The later checks need that look as the
    // old state.
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.property(kPropertyName).toString(), QStringLiteral("DefaultWidget"));
    QCOMPARE(centreColour(&widget), QColor(7, 77, 139));

    config->setCurrentStyle(&widget, QStringLiteral("BottomLineWidget"), false);
    QCOMPARE(widget.property(kPropertyName).toString(), QStringLiteral("BottomLineWidget"));
    config->setCurrentStyle(&widget, QStringLiteral("GroupContent"), false);
    QCOMPARE(widget.property(kPropertyName).toString(), QStringLiteral("GroupContent"));
    // Without a repolish the widget keeps the look of its old class.
    QCOMPARE(centreColour(&widget), QColor(7, 77, 139));

    config->setCurrentStyle(&widget, QStringLiteral("GroupContent"), true);
    // Repolishing makes the style match the selectors again, and only now does the colour of
    // GroupContent appear, although the property has held that class since the previous call.
    QCOMPARE(centreColour(&widget), QColor(60, 60, 60));
    unregisterSheet();
}

void tst_Sollux::customWidgetPaintsBackgroundAndHook()
{
    registerSheet(QStringLiteral("root-sheet"));
    QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
    CustomStyleConfig::getInstance()->init();

    PaintingWidget widget;
    widget.resize(50, 50);
    const QImage image = widget.grab().toImage();
    QVERIFY(widget.paints > 0);
    // (2, 2) lies inside the hook's square and (40, 40) outside it. Green at the first point
    // proves that the background is painted before the hook; the other order would cover it.
    QCOMPARE(image.pixelColor(2, 2), QColor(0, 200, 0));
    QCOMPARE(image.pixelColor(40, 40), QColor(7, 77, 139));
    unregisterSheet();
}

// Installed translators stay for the following rows, so the order of the rows matters. The last
// row installs nothing and still expects the text of the row before it.
void tst_Sollux::loadLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("installs");
    QTest::addColumn<QString>("save");

    QTest::newRow("missing catalog") << ":/qm/qcanpool_zh_CN" << false << "Save";
    QTest::newRow("no English Qt catalog") << ":/qm/qt_en_US" << false << "Save";
    QTest::newRow("empty name") << "" << false << "Save";
    QTest::newRow("simplified Qt catalog") << ":/qm/qt_widgets_zh_CN" << true << QString::fromUtf8("保存");
    // Later translators win; the name is shortened at its last '_' until a catalog is found.
    QTest::newRow("shortened name") << ":/qm/qt_zh_HK_extra" << true << QString::fromUtf8("儲存");
    QTest::newRow("missing after installs") << ":/qm/app_zh_HK" << false << QString::fromUtf8("儲存");
}

void tst_Sollux::loadLanguage()
{
    QFETCH(QString, name);
    QFETCH(bool, installs);
    QFETCH(QString, save);

    LanguageChangeCounter counter;
    qApp->installEventFilter(&counter);
    CustomStyleConfig::getInstance()->loadLanguage(name);
    // installTranslator sends its event before it returns, so the filter can go at once. It must
    // go before counter is destroyed.
    qApp->removeEventFilter(&counter);

    QCOMPARE(counter.count, installs ? 1 : 0);
    // Without a translator that knows the text, translate() returns the source, hence "Save" in
    // the rows before the first install.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), save);
}

void tst_Sollux::nullWidgetIgnored()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    // Run on its own, this test meets a configuration without a property name, and then no style
    // call has any effect. init() is called so that the null pointer is what gets tested.
    if (config->styleProperty().isEmpty()) {
        QTest::ignoreMessage(QtDebugMsg, "CustomStyleConfig::init");
        config->init();
    }
    QWidget shown;
    config->setCurrentStyle(&shown, QStringLiteral("GroupContent"), false);
    shown.show();
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    // Ignored: no widget takes the style, and the application's look stays.
    config->setCurrentStyle(nullptr, QStringLiteral("Transparent"), true);
    QCOMPARE(shown.property(kPropertyName).toString(), QStringLiteral("GroupContent"));
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(QApplication::palette(), palette);
    // Looks through all widgets, since a style meant for null must not land on another one.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        QVERIFY(w->property(kPropertyName).toString() != QStringLiteral("Transparent"));
}

// Creates a full QApplication, which the widgets, palette and style sheets need.
QTEST_MAIN(tst_Sollux)
#include "tst_Sollux.moc"
