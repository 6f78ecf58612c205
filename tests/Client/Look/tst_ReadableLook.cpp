// Every page, dialog and menu of the client read under its own look, in the
// language the run is given (KR_TEST_LANGUAGE 0, 1 or 2): text against its
// background, drawings against their view, texts that fit their widgets, and
// texts in the chosen language.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "MainWindowSession.h"

#include "AddInputClipDialog/AddInputClipDialog.h"
#include "ColorFont/CustomColorDialog.h"
#include "ColorFont/CustomFontDialog.h"
#include "Communicate/CommunicateSettingDialog.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "MainWindow/VersionDialog.h"
#include "Scene/PollingSettingsDialog.h"
#include "Scene/SceneRenameDialog.h"
#include "SetScreen/ErrorPortSettingsDialog.h"
#include "Settings/AddUserDialog.h"
#include "Settings/ChangePasswordDialog.h"
#include "Settings/ModifyUserRoleDialog.h"
#include "Standby/StandbyDialog.h"
#include "AddInputGroupDialog/AddInputGroupDialog.h"
#include "BackupRestoreWidget/BackupRestoreWidget.h"
#include "Decoder/DecoderManageWidget.h"
#include "DetailedEdidWidget/DetailedEdidWidget.h"
#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "Device/DeviceWindow.h"
#include "Device/GraphicsPixmapItem.h"
#include "EdidManageWidget/EdidManageWidget.h"
#include "EditWindow/EditWindow.h"
#include "InputClip/InputClipDialog.h"
#include "InputPanel/EditWindowLeftWidget.h"
#include "Login/LoginDialog.h"
#include "Matrix/MatrixPollingSettingsDialog.h"
#include "Matrix/MatrixSceneSaveDialog.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Peripherals/PeripheralsWidget.h"
#include "ResolutionManageWidget/ResolutionManageWidget.h"
#include "Scene/SceneListWidget.h"
#include "Scene/SceneSaveDialog.h"
#include "ScreenOSD/ScreenOSDDialog.h"
#include "Toast/Toast.h"
#include "Toast/ToastDlg.h"
#include "UpgradeWidget/UpgradeWidget.h"

#include "DeviceConfigManage.h"
#include "InputGroupManager.h"
#include "TinyTabWidget.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFontDatabase>
#include <QGraphicsView>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace ClientTestDialogs;

namespace {

// WCAG contrast runs from 1 for equal colours to 21 for black on white; 4.5 is its AA minimum for
// text of normal size.
constexpr double TextContrast = 4.5;
// Drawn marks (outlines, numbers) against their view: the non-text rule.
constexpr double DrawingContrast = 3.0;

// Turns an sRGB channel of 0 to 255 into linear light, because contrast is defined on light and
// not on stored values. Very dark values use the straight part of the curve: 10 / 255 = 0.0392 is
// still divided by 12.92, while 11 already takes the power branch.
double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Green counts most, as the eye does.
// Alpha is ignored, so colours must be opaque to be judged rightly.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The colours of an area of a picture, most frequent first.
QVector<QPair<QRgb, int>> histogram(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    // The area is cut to the picture first, so scanLine() is never asked for a row outside it. An
    // area wholly outside leaves the loops without a step and the list empty.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // The cast holds only for 32-bit pixels; the callers convert their picture to Format_RGB32
        // beforehand.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The top byte carries no meaning in Format_RGB32, so it is set to opaque; otherwise equal
        // colours could be counted as different ones.
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QVector<QPair<QRgb, int>> list;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        list.append({it.key(), it.value()});
    // Colours with the same count come in no fixed order, so the first entry is certain only where
    // one colour clearly leads.
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return list;
}

// Serves as the estimate of a background: behind text, the ground normally covers more pixels than
// the glyphs. An empty area gives an invalid colour, whose channels read as black.
QColor dominant(const QImage &image, const QRect &area)
{
    const auto list = histogram(image, area);
    return list.isEmpty() ? QColor() : QColor(list.first().first);
}

// The pixel of the area that stands out most from its background: the core
// of the glyphs when text is drawn there.
QColor strongest(const QImage &image, const QRect &area, const QColor &background)
{
    QColor best = background;
    // Starts at 1, the ratio of a colour with itself, so an empty or one-coloured area returns the
    // background. The softened edges of glyphs lie between ink and ground, which is why the
    // strongest pixel and not the second most frequent one is taken.
    double bestRatio = 1.0;
    for (const auto &entry : histogram(image, area)) {
        const QColor c(entry.first);
        const double ratio = contrast(c, background);
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = c;
        }
    }
    return best;
}

// Columns of a widget's picture, drawn at size, that hold pixels standing
// out from its most frequent colour.
int inkColumns(QWidget *widget, const QSize &size)
{
    // The widget itself is resized for the picture and put back straight after the grab, before
    // the counting, so the later checks find it at its old size.
    const QSize old = widget->size();
    widget->resize(size);
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    widget->resize(old);
    // Leaves out three pixels on each side, so a border is not counted as ink.
    const QRect inner = picture.rect().adjusted(3, 3, -3, -3);
    const QColor ground = dominant(picture, inner);
    int columns = 0;
    for (int x = inner.left(); x <= inner.right(); ++x) {
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            // The threshold of 2 passes over faint gradients and glyph edges. A column counts
            // once, at its first inked pixel, so the result measures how far the label reaches and
            // not how bold it is.
            if (contrast(QColor(picture.pixel(x, y)), ground) >= 2.0) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Besides the ideographs, the ranges take in Chinese punctuation and full-width forms, so a lone
// "！" (U+FF01) counts too. The test looks at single UTF-16 units: ideographs stored as surrogate
// pairs do not match.
bool isHan(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0xff01 && u <= 0xff5e)
           || (u >= 0x3000 && u <= 0x303f);
}

// Gives the text as the user sees it, so that it can be compared with the catalog and measured in
// pixels. Rich text loses its tags and mnemonic marks go.
QString plain(const QString &text)
{
    QString t = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // Mnemonic marks are not drawn.
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    // A doubled mark stands for a real ampersand, so it is parked as \x01 while the single ones
    // are removed: "Cut && &Paste" becomes "Cut & Paste".
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// The source texts a catalog translates to something else: shown as they
// stand, they were never looked up.
QSet<QString> translatedSources(const QString &path)
{
    QSet<QString> set;
    // If the catalog cannot be opened the set stays empty, which initTestCase() turns into a
    // failure.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return set;
    QDomDocument doc;
    doc.setContent(&file);
    const QDomNodeList messages = doc.elementsByTagName(QStringLiteral("message"));
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement m = messages.at(i).toElement();
        const QString source = m.firstChildElement(QStringLiteral("source")).text();
        const QDomElement translation = m.firstChildElement(QStringLiteral("translation"));
        // An entry counts only if its source has more than one character, its translation is
        // present and different, and it carries no type attribute, which Qt uses to mark entries
        // as unfinished or no longer in use. Source and translation that are equal would make a
        // correct text look untranslated.
        if (source.size() > 1 && !translation.text().isEmpty() && translation.text() != source
            && translation.attribute(QStringLiteral("type")).isEmpty())
            set.insert(source);
    }
    return set;
}

// Simplified characters that the traditional catalog writes otherwise.
QSet<QChar> replacedSimplified()
{
    QSet<QChar> set;
    // The folder macro is joined with the file name at compile time, so it has to be a string
    // literal.
    QFile file(QStringLiteral(KR_CATALOG_DIR "/app_zh_HK.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return set;
    QDomDocument doc;
    doc.setContent(&file);
    const QDomNodeList messages = doc.elementsByTagName(QStringLiteral("message"));
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement m = messages.at(i).toElement();
        const QString source = m.firstChildElement(QStringLiteral("source")).text();
        const QString translation = m.firstChildElement(QStringLiteral("translation")).text();
        // Characters are paired by position, which makes sense only when both texts have the same
        // length.
        if (source.size() != translation.size())
            continue;
        for (int k = 0; k < source.size(); ++k) {
            // For 场景 and 場景 this adds 场, since the first characters differ, but not 景, which both
            // share.
            if (isHan(source[k]) && source[k] != translation[k])
                set.insert(source[k]);
        }
    }
    return set;
}

} // namespace

class tst_ReadableLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void look_data();
    void look();

private:
    // One line of the test table: the kind of device the window must be connected to, and the
    // action that opens something and inspects it. The action gets the test object as an argument,
    // because the table is static and outlives no particular instance's state.
    struct Row
    {
        DeviceModel::Kind kind;
        std::function<void(tst_ReadableLook *)> run;
    };
    static const std::map<QString, Row> &rows();
    static QStringList rowOrder();

    bool ensureSession(DeviceModel::Kind kind);
    // Null until a session exists, and possibly also while one exists without a window.
    MainWindow *window() const { return m_session ? m_session->window() : nullptr; }
    void settle();

    // Checks
    void inspect(QWidget *top, const QString &where);
    void inspectMenu(QMenu *menu, const QString &where);
    // Inspects the next popup menu (menus of buttons and context menus run
    // their own loop) while trigger runs; false when none came.
    bool inspectNextMenu(const QString &where, const std::function<void()> &trigger);
    void inspectDrawing(QGraphicsView *view, const QString &where);
    void checkText(QWidget *widget, const QString &text, const QString &where);
    void checkContrast(QWidget *widget, const QImage &shot, QWidget *top, const QRect &area, QPalette::ColorRole role,
                       const QString &what, const QString &where);
    void checkFit(QWidget *widget, const QString &text, int available, const QString &where);
    // Collects a finding instead of ending the test, so one row reports all the texts and colours
    // it objects to. look() turns the list into a failure.
    void fault(const QString &text) { m_faults << text; }
    QSet<QString> deviceNames() const;

    // Openers
    void mainTab(int index);
    void settingsPage(int index);
    void devicePage(const QString &which);
    void controlCardMessage();
    void splitLayoutMenu();
    void backgroundMenu();
    void canvasWindowMenu();
    void sceneListMenu();
    void dialog(QWidget *dialog, const QString &where);
    void modalBox();
    // The optional choose step runs once the page is shown and settled, to bring up an inner page
    // before the picture is taken.
    void viewerPage(QWidget *page, const QString &where, const std::function<void(QWidget *)> &choose = nullptr);

    std::unique_ptr<MainWindowSession> m_session;
    // Describes the device of m_session and means nothing while that is null.
    DeviceModel::Kind m_kind = DeviceModel::Kind::Wall;
    // 0 is English and 2 traditional Chinese, each with checks of its own in checkText(). With 1,
    // only the search for untranslated sources applies.
    int m_language = 1;
    QSet<QChar> m_simplified;
    // Source texts that must not appear on screen as they stand, since the chosen language's
    // catalog has another text for them.
    QSet<QString> m_untranslated;
    // Font names installed on this machine. They are removed before the English wording is
    // checked, because names such as these follow the system and not the catalog.
    QStringList m_families;
    // Findings of the current row; emptied by look() before each one.
    QStringList m_faults;
    QString m_shotFolder;
};

void tst_ReadableLook::initTestCase()
{
    m_language = clientTestLanguage(1);
    m_simplified = replacedSimplified();
    // An empty set would let every text pass the check for simplified characters, so a catalog
    // that did not load stops the run here. The same holds for the set of sources below.
    QVERIFY(!m_simplified.isEmpty());
    m_untranslated = translatedSources(QStringLiteral(KR_CATALOG_DIR "/app_%1.ts")
                                           .arg(ClientStartup::languageSuffix(m_language)));
    QVERIFY(!m_untranslated.isEmpty());
    m_families = QFontDatabase().families();
    // KR_LOOK_SHOTS names a folder that receives a picture of every window
    // looked at, for a look by eye.
    m_shotFolder = qEnvironmentVariable("KR_LOOK_SHOTS");
    if (!m_shotFolder.isEmpty())
        QDir().mkpath(m_shotFolder);
    // Relative paths used by the client from here on resolve inside the test's own work folder.
    QDir::setCurrent(ClientTestEnv::path(QStringLiteral("work")));
}

void tst_ReadableLook::cleanupTestCase()
{
    // Ends the session, and with it the main window, within the test run instead of leaving it to
    // the destruction of the test object.
    m_session.reset();
}

// Makes sure that a logged-in main window for the wanted device is on screen. Starting one is
// costly, so it is kept while the kind stays the same. Rows of one kind therefore share the window
// and the device's contents, and each opener has to go to its own tab instead of relying on the
// one left open.
bool tst_ReadableLook::ensureSession(DeviceModel::Kind kind)
{
    if (m_session && m_kind == kind && window())
        return true;
    // The old session must be gone before the new one is built. The assignment alone would
    // construct the new one first, and two would exist for a moment.
    m_session.reset();
    m_session = std::make_unique<MainWindowSession>();
    m_kind = kind;
    // On failure m_session stays set, so that look() can read its error text. The check for
    // window() above keeps a session without a window from being taken for a usable one.
    if (!m_session->startDevice(kind))
        return false;
    DeviceModel &model = m_session->model();
    model.setPreviewFlag(false);
    if (kind == DeviceModel::Kind::Wall) {
        // A window to right-click, a scene to list, and the custom layout so
        // that the layout buttons show.
        NET_SDK::_WINDOW_INFO w;
        w.id = 0;
        w.groupIndex = 0;
        w.layer = 0;
        w.source = 0;
        w.x = 0;
        w.y = 0;
        w.width = 1920;
        w.height = 1080;
        model.openWindow(w);
        // The scene list needs at least one entry; sceneListMenu() waits for it.
        model.saveScene(0, QStringLiteral("Morning"));
        model.setCurrentGroupSplitLayout(1);
    } else {
        model.saveScene(0, QStringLiteral("Morning"));
    }
    // The model is filled before the login, so the client finds the window and the scene when it
    // reads the device. If the login fails, no window is opened.
    return m_session->logIn() && m_session->showWindow(QSize(1600, 1000));
}

void tst_ReadableLook::settle()
{
    // Pages read the device from queued calls after they are shown.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Names held by the device are data and not catalog texts, so no language rule fits them.
// checkText() skips any text that contains one. Default names are included because a port may be
// shown by either.
QSet<QString> tst_ReadableLook::deviceNames() const
{
    QSet<QString> names;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    for (const auto &port : device->getInputCardPortList(false))
        names << port.name << port.defaultName;
    for (const auto &port : device->getOutputCardPortList(false))
        names << port.name << port.defaultName;
    for (const auto &scene : device->getSceneInfoListAll(false))
        names << scene.name;
    for (const auto &group : device->getScreenGroupInfoList(false))
        names << group.name;
    // Needed, because every text contains the empty string: one unnamed port would otherwise
    // switch off all the text checks.
    names.remove(QString());
    return names;
}

// Judges the wording of one text in the chosen language. Empty texts, table data and texts with
// device names are passed over; the rest goes through the tests in order and stops at the first
// fault, so one text gives at most one. A null widget stands for a menu entry.
void tst_ReadableLook::checkText(QWidget *widget, const QString &text, const QString &where)
{
    if (text.isEmpty())
        return;
    // This combo box lists values from a table, which are not translated.
    static const QSet<QString> tableData = {QStringLiteral("comboBoxProtocol")};
    if (widget && tableData.contains(widget->objectName()))
        return;
    const QSet<QString> names = deviceNames();
    for (const QString &name : names) {
        if (text.contains(name))
            return;
    }
    const QString who = widget ? QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName())
                               : QStringLiteral("menu");
    // The whole text must equal a source. A source that is merely part of a longer text is not
    // noticed here.
    if (m_untranslated.contains(text)) {
        fault(QStringLiteral("%1: %2 shows \"%3\" untranslated").arg(where, who, text));
        return;
    }
    if (m_language == 0) {
        // Pieces joined without a space ("SetInput", "signal1Crop"); font
        // names are the system's.
        QString words = text;
        // Full family names go first. If the first words went first, the remainder of a longer
        // name would no longer match and would stay in the text.
        for (const QString &family : m_families)
            words.remove(family);
        // Catches fonts shown by a shortened name: of a family "Some Sans" the word "Some" is
        // removed as well.
        for (const QString &family : m_families)
            words.remove(family.section(QLatin1Char(' '), 0, 0));
        // The unit has a small letter before a capital, just what the pattern below looks for.
        static const QStringList units = {QStringLiteral("kHz")};
        for (const QString &unit : units)
            words.remove(unit);
        // "SetInput" matches at "tI" and "signal1Crop" at "1Cro". The two small letters asked for
        // after a digit and a capital let short forms such as "4K" or "1080P" through.
        static const QRegularExpression joined(QStringLiteral("[a-z][A-Z]|[0-9][A-Z][a-z]{2}"));
        if (words.contains(joined)) {
            fault(QStringLiteral("%1: %2 shows \"%3\": words joined without a space").arg(where, who, text));
            return;
        }
        // One word per concept: the wall's and the matrix's 场景 is a preset.
        static const QRegularExpression retired(QStringLiteral("\\bScenes?(?![a-z])"));
        // Matches "Scene", "Scenes" and "Scene1", but not "Scenery", because no small letter may
        // follow. Case matters, so "scene" in small letters is not reported.
        if (words.contains(retired)) {
            fault(QStringLiteral("%1: %2 shows \"%3\": the word is Preset").arg(where, who, text));
            return;
        }
    }
    if (m_language == 0) {
        // Searches the full text and not the shortened copy, so a Chinese font name shown in
        // English counts as well.
        for (QChar c : text) {
            if (isHan(c)) {
                fault(QStringLiteral("%1: %2 shows Chinese \"%3\" with English chosen").arg(where, who, text));
                return;
            }
        }
    } else if (m_language == 2) {
        // Characters alike in both scripts are not in the set, so only those that the traditional
        // catalog writes differently are reported.
        for (QChar c : text) {
            if (m_simplified.contains(c)) {
                fault(QStringLiteral("%1: %2 shows simplified \"%3\" with traditional Chinese chosen")
                          .arg(where, who, text));
                return;
            }
        }
    }
}

// Compares a widget's text colour with the ground it is drawn on. The ground is read from the
// picture of the whole window, because style sheets and parents may paint it; the text colour
// comes from the palette, because glyph pixels are blended at their edges. The area is given in
// the widget's own coordinates.
void tst_ReadableLook::checkContrast(QWidget *widget, const QImage &shot, QWidget *top, const QRect &area,
                                     QPalette::ColorRole role, const QString &what, const QString &where)
{
    // Disabled widgets are meant to look faint, and WCAG exempts inactive controls too.
    if (!widget->isEnabled() || area.isEmpty())
        return;
    const QRect onShot = QRect(widget->mapTo(top, area.topLeft()), area.size()) & shot.rect();
    // After cutting to the picture, a strip narrower than two pixels says nothing reliable about
    // the ground.
    if (onShot.width() < 2 || onShot.height() < 2)
        return;
    const QColor background = dominant(shot, onShot);
    // The Active group is read on purpose, so the result does not depend on whether the window has
    // the focus at this moment.
    const QColor text = widget->palette().color(QPalette::Active, role);
    const double ratio = contrast(text, background);
    if (ratio < TextContrast) {
        fault(QStringLiteral("%1: %2 %3 \"%4\": text %5 on %6, contrast %7")
                  .arg(where, widget->metaObject()->className(), widget->objectName(), what, rgb(text),
                       rgb(background))
                  .arg(ratio, 0, 'f', 2));
    }
}

// The widest line decides, measured in the widget's own font. One pixel of rounding is forgiven:
// with 80 available, 81 passes and 82 is reported.
void tst_ReadableLook::checkFit(QWidget *widget, const QString &text, int available, const QString &where)
{
    const QFontMetrics fm(widget->font());
    int needed = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        needed = qMax(needed, fm.horizontalAdvance(line));
    if (needed > available + 1) {
        fault(QStringLiteral("%1: %2 %3 \"%4\" needs %5 px, has %6")
                  .arg(where, widget->metaObject()->className(), widget->objectName(), text)
                  .arg(needed)
                  .arg(available));
    }
}

// Walks through everything visible in one window and sends each kind of widget to the checks that
// fit it: wording, contrast, and room for the text where that can be told. The casts form one
// chain, so a widget is handled by the first kind it matches, and derived classes have to be
// tested before their bases.
void tst_ReadableLook::inspect(QWidget *top, const QString &where)
{
    settle();
    // A single picture serves all the contrast checks of this call, so nothing may change on
    // screen between here and the end of the loop that those checks depend on.
    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!m_shotFolder.isEmpty()) {
        QString file = QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char(' ') + where;
        // Every run of other characters becomes one underscore: the row "wall scene list menu"
        // with "scene list" is saved as "wall_scene_list_menu_scene_list". The language number in
        // front keeps runs in different languages apart.
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        shot.save(QStringLiteral("%1/%2_%3.png").arg(m_shotFolder).arg(m_language).arg(file));
    }
    checkText(top, top->windowTitle(), where);

    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    // findChildren() does not return the window itself, but a label or a view may be the top
    // widget.
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        // Passes over hidden widgets, children that are windows of their own and so not in this
        // picture, and widgets that are wholly covered or scrolled away.
        if (!w->isVisible() || w->window() != top || w->visibleRegion().isEmpty())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = plain(label->text());
            // A label with a picture shows that picture and not the text.
            if (text.trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
                continue;
            checkText(label, text, where);
            checkContrast(label, shot, top, label->contentsRect(), label->foregroundRole(), text, where);
            // Only unwrapped labels of a single line are measured; a wrapped one can use more
            // height instead. The margin counts on both sides, and an indent of -1, Qt's default,
            // counts as nothing.
            if (!label->wordWrap() && !text.contains(QLatin1Char('\n')))
                checkFit(label, text, label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent()),
                         where);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            const QString text = plain(button->text());
            if (text.trimmed().isEmpty())
                continue;
            auto *tool = qobject_cast<QToolButton *>(button);
            // The text of an icon-only button is not drawn, so there is nothing to read or to fit.
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            checkText(button, text, where);
            // Filled by hand, so the style can be asked where it places the label, as it would be
            // when painting. The indicator of a check box or radio button is then already left out
            // of the width.
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            QRect contents;
            int available = 0;
            if (qobject_cast<QCheckBox *>(button)) {
                contents = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
                available = contents.width();
            } else if (qobject_cast<QRadioButton *>(button)) {
                contents = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
                available = contents.width();
            } else if (auto *push = qobject_cast<QPushButton *>(button)) {
                if (push->menu())
                    opt.features |= QStyleOptionButton::HasMenu;
                contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
                // The icon takes its own width plus 4 pixels of spacing away from the text.
                const int icon = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
                if (push->menu()) {
                    // Where the arrow of a menu goes is the style's own
                    // business: the label as drawn at the button's width
                    // must show as many inked columns as with room to spare.
                    const int shown = inkColumns(button, button->size());
                    // The extra 200 pixels stand for "room to spare".
                    const int roomy = inkColumns(button, button->size() + QSize(200, 0));
                    const int label = QFontMetrics(button->font()).horizontalAdvance(text);
                    // Lost columns are taken off the width the label needs: with a label of 70, 60
                    // columns when roomy and 50 as shown, 60 remain, and checkFit() reports it. A
                    // difference of one column counts as equal.
                    available = shown >= roomy - 1 ? label : label - (roomy - shown);
                } else {
                    // Centred text may run into the padding, not the border.
                    available = button->width() - 4 - icon;
                }
            } else {
                // Tool buttons and other kinds have no contents rectangle asked from the style
                // here; a border of three pixels is assumed.
                contents = button->rect().adjusted(3, 3, -3, -3);
                available = contents.width();
                if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !opt.icon.isNull())
                    available -= opt.iconSize.width() + 4;
            }
            checkContrast(button, shot, top, contents, button->foregroundRole(), text, where);
            checkFit(button, text, available, where);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text().isEmpty())
                continue;
            // The editor inside a spin box holds a number with its unit, so its wording is left
            // out, but its contrast is still checked.
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                checkText(edit, edit->text(), where);
            checkContrast(edit, shot, top, edit->rect().adjusted(2, 2, -2, -2), QPalette::Text, edit->text(), where);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // An editable box draws its text in an inner QLineEdit, which this loop visits as a
            // widget of its own.
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue;
            checkText(combo, combo->currentText(), where);
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            // Limits the check to the text field, so the arrow button does not take part in
            // finding the ground.
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            checkContrast(combo, shot, top, field, combo->foregroundRole(), combo->currentText(), where);
        } else if (auto *bar = qobject_cast<QProgressBar *>(w)) {
            if (!bar->isTextVisible() || bar->text().isEmpty())
                continue;
            checkContrast(bar, shot, top, bar->rect().adjusted(2, 2, -2, -2), QPalette::Text, bar->text(), where);
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (box->title().isEmpty())
                continue;
            checkText(box, box->title(), where);
            // The style needs the title and the label flag in the option to work out where it
            // draws the title.
            QStyleOptionGroupBox opt;
            opt.initFrom(box);
            opt.text = box->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            opt.lineWidth = 1;
            if (!box->title().isEmpty())
                opt.subControls |= QStyle::SC_GroupBoxLabel;
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
            checkContrast(box, shot, top, label, QPalette::WindowText, box->title(), where);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                checkText(bar, bar->tabText(i), where);
                checkContrast(bar, shot, top, bar->tabRect(i).adjusted(3, 3, -3, -3), bar->foregroundRole(),
                              bar->tabText(i), where);
            }
        } else if (auto *tabs = qobject_cast<QCanpool::TinyTabWidget *>(w)) {
            // Only the wording is checked for these tabs.
            for (int i = 0; i < tabs->count(); ++i)
                checkText(tabs, tabs->tabText(i), where);
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            // QHeaderView is itself a QAbstractItemView, so this branch has to stand before that
            // one; otherwise headers would be walked as if they were cells.
            if (!header->model())
                continue;
            for (int s = 0; s < header->count(); ++s) {
                if (!header->isSectionHidden(s))
                    checkText(header, header->model()->headerData(s, header->orientation()).toString(), where);
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            QAbstractItemModel *model = view->model();
            // A list that belongs to a combo box is left out; the chosen entry has been checked
            // with the box.
            if (!model || qobject_cast<QComboBox *>(view->parentWidget()))
                continue;
            const QRect port = view->viewport()->rect();
            // Visits the cells of a table, list or tree, and calls itself for the children in
            // column 0. It is a std::function because a lambda cannot name itself. At most 64 rows
            // per parent and four levels, depth 0 to 3, are walked, which bounds the time on large
            // models.
            std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
                const int rowsShown = qMin(model->rowCount(parent), 64);
                for (int r = 0; r < rowsShown; ++r) {
                    for (int c = 0; c < model->columnCount(parent); ++c) {
                        const QModelIndex index = model->index(r, c, parent);
                        // Cells outside the visible part give an empty rectangle and are skipped,
                        // although their children are still visited.
                        const QRect cell = view->visualRect(index) & port;
                        if (cell.isEmpty())
                            continue;
                        const QString text = index.data(Qt::DisplayRole).toString();
                        checkText(view, text, where);
                        // An elided cell hides what it names.
                        if (!text.isEmpty() && view->textElideMode() != Qt::ElideNone) {
                            // Adds up what a cell needs: the text in the cell's own font if the
                            // model gives one, the icon with 4 pixels of spacing, and 6 pixels of
                            // padding. Compared with the full cell and not its visible part, so a
                            // half-scrolled cell is not taken for a narrow one.
                            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
                            const int iconRoom = icon.isNull() ? 0 : view->iconSize().width() + 4;
                            const QFont font = index.data(Qt::FontRole).isValid()
                                                   ? index.data(Qt::FontRole).value<QFont>()
                                                   : view->font();
                            const int needed = QFontMetrics(font).horizontalAdvance(text) + iconRoom + 6;
                            if (needed > view->visualRect(index).width())
                                fault(QStringLiteral("%1: %2 %3 cell \"%4\" needs %5 px, has %6")
                                          .arg(where, view->metaObject()->className(), view->objectName(), text)
                                          .arg(needed)
                                          .arg(view->visualRect(index).width()));
                        }
                        // A cell with its own text colour cannot be judged by the palette, so the
                        // contrast check is left out for it.
                        if (text.isEmpty() || index.data(Qt::ForegroundRole).isValid())
                            continue;
                        // visualRect() counts from the viewport, while checkContrast() maps from
                        // the view, so the offset of frame and headers has to be added.
                        QRect onView(view->viewport()->mapTo(view, cell.topLeft()), cell.size());
                        // Thumbnails carry their name under the picture.
                        auto *list = qobject_cast<QListView *>(view);
                        // Keeps just the bottom strip, one text line high and two pixels more;
                        // with the thumbnail included, its colours could pass for the ground.
                        if (list && list->viewMode() == QListView::IconMode)
                            onView.setTop(onView.bottom() - view->fontMetrics().height() - 2);
                        // A selected cell is drawn in the highlight colours, so the text colour
                        // has to change with it.
                        const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
                        checkContrast(view, shot, top, onView.adjusted(1, 1, -1, -1),
                                      selected ? QPalette::HighlightedText : QPalette::Text, text, where);
                    }
                    if (depth < 3)
                        walk(model->index(r, 0, parent), depth + 1);
                }
            };
            walk(QModelIndex(), 0);
        }
        // Stands outside the chain, after the checks by kind, because a drawing is judged as a
        // whole picture and not by its texts.
        if (auto *graphics = qobject_cast<QGraphicsView *>(w))
            inspectDrawing(graphics, where);
    }
}

// Checks that a drawing can be made out at all, without knowing which items it holds. It looks at
// the part of the view covered by items and asks for one sufficiently frequent colour that
// contrasts with the most frequent one. An empty scene passes.
void tst_ReadableLook::inspectDrawing(QGraphicsView *view, const QString &where)
{
    QGraphicsScene *scene = view->scene();
    if (!scene || scene->items().isEmpty())
        return;
    const QImage picture = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The items' bounds are turned into viewport pixels and cut to the picture, so parts that are
    // scrolled away do not count. Past the size check below, the area holds at least 4 by 4 pixels
    // and the histogram cannot be empty.
    const QRect covered = view->mapFromScene(scene->itemsBoundingRect()).boundingRect() & picture.rect();
    if (covered.width() < 4 || covered.height() < 4)
        return;
    // The marks items draw (outlines, numbers) must stand out from what lies
    // under them: some colour in the area that contrasts with its most
    // frequent one.
    const auto colours = histogram(picture, covered);
    const QColor ground(colours.first().first);
    // A colour must cover one pixel in 2000, and never fewer than 12, so stray edge pixels do not
    // count as a mark. An area of 800 by 600 asks for 240 pixels, one of 100 by 100 for 12.
    const int enough = qMax(12, covered.width() * covered.height() / 2000);
    double best = 1.0;
    for (const auto &entry : colours) {
        if (entry.second >= enough)
            best = qMax(best, contrast(QColor(entry.first), ground));
    }
    if (colours.size() < 2 || best < DrawingContrast) {
        fault(QStringLiteral("%1: the drawing of %2 %3 has %4 colours, best contrast %5 on %6")
                  .arg(where, view->metaObject()->className(), view->objectName())
                  .arg(colours.size())
                  .arg(best, 0, 'f', 2)
                  .arg(rgb(ground)));
    }
}

// Checks the entries of one menu for wording, contrast and width, then closes it. Works with a
// menu that is already open as well as with one that has to be opened here.
void tst_ReadableLook::inspectMenu(QMenu *menu, const QString &where)
{
    QVERIFY2(menu, qPrintable(where));
    if (!menu->isVisible()) {
        menu->popup(window() ? window()->mapToGlobal(QPoint(200, 200)) : QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
    }
    // Width assumed for the icon column on the left. It is left out of the contrast area, so an
    // icon is not taken for text, and it is deducted from the room for the label.
    const int iconRoom = 30;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const QString text = plain(action->text());
        checkText(nullptr, text, where);
        const QRect r = menu->actionGeometry(action).adjusted(iconRoom, 1, -4, -1);
        // Each entry is looked at twice, plain and as the current one, because the highlight
        // brings its own pair of colours.
        for (const bool current : {false, true}) {
            menu->setActiveAction(current ? action : nullptr);
            QCoreApplication::processEvents();
            const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Saves one picture per menu, taken while its first entry is the current one.
            if (!m_shotFolder.isEmpty() && current && action == menu->actions().constFirst()) {
                QString file = where;
                file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                shot.save(QStringLiteral("%1/%2_%3.png").arg(m_shotFolder).arg(m_language).arg(file));
            }
            const QColor background = dominant(shot, r);
            // Unlike checkContrast(), this reads the ink from the pixels: the colour that stands
            // out most from the ground is taken as the core of the glyphs.
            const QColor ink = strongest(shot, r, background);
            const double ratio = contrast(ink, background);
            // Disabled entries may be faint, but their wording and width are still checked.
            if (action->isEnabled() && ratio < TextContrast) {
                fault(QStringLiteral("%1: menu entry \"%2\"%3: text %4 on %5, contrast %6")
                          .arg(where, text, current ? QStringLiteral(" (current)") : QString(), rgb(ink),
                               rgb(background))
                          .arg(ratio, 0, 'f', 2));
            }
        }
        const QFontMetrics fm(menu->font());
        if (fm.horizontalAdvance(text) > menu->actionGeometry(action).width() - iconRoom)
            fault(QStringLiteral("%1: menu entry \"%2\" is cut").arg(where, text));
    }
    // Closing also ends the loop of a menu that was run with exec(), which lets the code that
    // opened it return.
    menu->close();
}

// --- openers ---

void tst_ReadableLook::mainTab(int index)
{
    QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
    // As in every helper here, a failed check leaves only this function; callers that go on have
    // to ask currentTestFailed().
    QVERIFY2(index < tabs->count(), "no such tab");
    tabs->setCurrentIndex(index);
    QWidget *page = tabs->widget(index);
    QTRY_VERIFY(page->isVisible());
    if (EditWindow *edit = qobject_cast<EditWindow *>(page)) {
        // The layout buttons show once layout editing has been left.
        auto *editButton = child<QPushButton>(edit, "pushButtonSplitLayoutEdit");
        QTRY_VERIFY(editButton->isVisible());
        // The first click enters layout editing and the second leaves it. Both are needed before
        // the layout button, awaited next, shows.
        QTest::mouseClick(editButton, Qt::LeftButton);
        QTest::mouseClick(editButton, Qt::LeftButton);
        QTRY_VERIFY(child<QPushButton>(edit, "pushButtonSplitLayout")->isVisible());
    }
    inspect(window(), QStringLiteral("tab %1").arg(tabs->tabText(index)));
}

void tst_ReadableLook::settingsPage(int index)
{
    QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
    // Two levels of tabs: the settings tab has to be in front before one of its pages can become
    // visible.
    tabs->setCurrentWidget(window()->settingTabWidget());
    QCanpool::TinyTabWidget *settings = window()->settingTabWidget();
    QVERIFY2(index < settings->count(), "no such page");
    settings->setCurrentIndex(index);
    QTRY_VERIFY(settings->widget(index)->isVisible());
    inspect(window(), QStringLiteral("settings %1").arg(settings->tabText(index)));
}

void tst_ReadableLook::devicePage(const QString &which)
{
    QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
    auto *page = window()->findChild<DeviceWindow *>();
    QVERIFY(page);
    tabs->setCurrentWidget(page);
    // Waits for the chassis as well, because the items to be clicked belong to the drawing.
    QTRY_VERIFY(page->isVisible() && page->chassisItem());
    // Anything but "control" and "input" means the first output port. The casts give all three
    // branches one common type.
    QGraphicsItem *item = which == QLatin1String("control") ? static_cast<QGraphicsItem *>(page->controlItem())
                          : which == QLatin1String("input")  ? static_cast<QGraphicsItem *>(page->inputPortItem(0))
                                                             : static_cast<QGraphicsItem *>(page->outputPortItem(0));
    QVERIFY2(item, qPrintable(which));
    QGraphicsView *view = page->graphicsView();
    // The click goes to the viewport, which receives a view's mouse events, at the item's centre
    // turned from scene into view coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->mapFromScene(item->sceneBoundingRect().center()));
    QTRY_VERIFY(page->cardPage() && page->cardPage()->isVisible());
    inspect(window(), QStringLiteral("device page, %1").arg(which));
}

void tst_ReadableLook::controlCardMessage()
{
    devicePage(QStringLiteral("control"));
    // If the page did not open, the lines below would work with a card that may not exist.
    if (QTest::currentTestFailed())
        return;
    QWidget *card = window()->findChild<DeviceWindow *>()->cardPage();
    // A gateway outside the address's segment: the check's message.
    auto *gateway = child<QLineEdit>(card, "lineEditGateway");
    gateway->setText(QStringLiteral("10.1.1.1"));
    click(card, "pushButtonOk");
    ToastDlg *toast = window()->toast()->window();
    // The text is part of the condition, so the toast is not inspected before its message has been
    // set.
    QTRY_VERIFY(toast && toast->isVisible() && !toast->textLabel()->text().isEmpty());
    inspect(toast, QStringLiteral("control card message"));
}

void tst_ReadableLook::splitLayoutMenu()
{
    // Goes through mainTab() and not just the tab index, because that also performs the clicks
    // that make the layout button appear.
    mainTab(0);
    EditWindow *edit = window()->editWindow();
    QVERIFY(edit);
    auto *button = child<QPushButton>(edit, "pushButtonSplitLayout");
    QVERIFY(inspectNextMenu(QStringLiteral("split layout menu"), [button] { QTest::mouseClick(button, Qt::LeftButton); }));
}

void tst_ReadableLook::backgroundMenu()
{
    window()->mainTabWidget()->setCurrentIndex(0);
    EditWindow *edit = window()->editWindow();
    QVERIFY(edit);
    auto *button = child<QPushButton>(edit, "pushButtonBKG");
    QTRY_VERIFY(button->isVisible());
    QVERIFY(inspectNextMenu(QStringLiteral("background menu"), [button] { QTest::mouseClick(button, Qt::LeftButton); }));
}

bool tst_ReadableLook::inspectNextMenu(const QString &where, const std::function<void()> &trigger)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    // The timer keeps firing inside the menu's own event loop, while trigger() is still blocked by
    // it. This is the only place from which the open menu can be inspected and closed.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the inspection, which processes events itself; otherwise the timer could
        // enter this function again for the same menu.
        timer.stop();
        seen = true;
        inspectMenu(menu, where);
        if (menu->isVisible())
            menu->close();
    });
    timer.start();
    // For a menu with its own loop everything is over when this returns, and the wait below ends
    // at once. A menu that opens without blocking, or a little later, is given five seconds.
    trigger();
    (void)QTest::qWaitFor([&seen] { return seen; }, 5000);
    timer.stop();
    return seen;
}

void tst_ReadableLook::canvasWindowMenu()
{
    window()->mainTabWidget()->setCurrentIndex(0);
    EditWindow *edit = window()->editWindow();
    QVERIFY(edit);
    UICanvasView *view = edit->canvasView();
    QVERIFY(view);
    UICanvasWindowItem *item = nullptr;
    // The lambda runs again on every try, because the canvas may receive its items after the tab
    // is shown. When it succeeds, item points to the first window found.
    QTRY_VERIFY([&] {
        for (QGraphicsItem *i : view->scene()->items()) {
            if ((item = dynamic_cast<UICanvasWindowItem *>(i)))
                return true;
        }
        return false;
    }());
    // A point 40 units in from the left and 40 up from the lower edge of the item, first in item,
    // then in scene, then in viewport coordinates.
    const QPoint p = view->mapFromScene(item->mapToScene(40, item->size().height() - 40));
    QVERIFY(inspectNextMenu(QStringLiteral("canvas window menu"), [view, p] {
        // sendEvent() delivers directly, so the event may live on the stack, and a menu with its
        // own loop has closed by the time it returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
        QApplication::sendEvent(view->viewport(), &event);
    }));
}

void tst_ReadableLook::sceneListMenu()
{
    window()->mainTabWidget()->setCurrentIndex(0);
    EditWindow *edit = window()->editWindow();
    QVERIFY(edit);
    SceneListWidget *scenes = edit->leftWidget()->sceneListWidget();
    QToolBox *toolBox = edit->leftWidget()->toolBox();
    // The scene list is one page of a tool box and stays hidden until that page is in front.
    toolBox->setCurrentIndex(toolBox->indexOf(scenes));
    QTRY_VERIFY(scenes->isVisible());
    auto *list = child<QListWidget>(scenes, "listWidgetScene");
    // The entry comes from the scene that ensureSession() saved on the device.
    QTRY_VERIFY(list->count() > 0);
    inspect(window(), QStringLiteral("scene list"));
    list->setCurrentRow(0);
    QVERIFY(inspectNextMenu(QStringLiteral("scene list menu"),
                            [list] { requestMenu(list, list->visualItemRect(list->item(0)).center()); }));
}

void tst_ReadableLook::dialog(QWidget *dialog, const QString &where)
{
    // Takes ownership, so the dialog is deleted on every way out, a failed check included. A
    // parent does no harm: a deleted child removes itself from its parent.
    std::unique_ptr<QWidget> owner(dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    inspect(dialog, where);
}

void tst_ReadableLook::modalBox()
{
    bool seen = false;
    // Armed before the box opens, because critical() blocks until the box is closed. The captured
    // references stay valid, as they belong to this function, which is still running then.
    answerNextModal([&](QWidget *modal) {
        seen = true;
        inspect(modal, QStringLiteral("message box"));
        // Accepting the box is what lets critical() return.
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->accept();
    });
    // The text is looked up under the context "EditWindow", so it must equal the catalog's source
    // character for character.
    MessageBoxDialog::critical(window(), QCoreApplication::translate("EditWindow", "切换大屏布局失败！"), __FILE__,
                               __LINE__, Q_FUNC_INFO);
    // Without this, a box that never came would pass unnoticed.
    QVERIFY(seen);
}

void tst_ReadableLook::viewerPage(QWidget *page, const QString &where, const std::function<void(QWidget *)> &choose)
{
    std::unique_ptr<QWidget> owner(page);
    // A fixed size makes the checks for room and for elided cells repeatable. The page has no
    // parent and is deleted by its owner at the end.
    page->resize(1280, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // The page gets time to load before choose() acts on it; inspect() settles once more
    // afterwards.
    settle();
    if (choose)
        choose(page);
    inspect(page, where);
}

// --- the table ---

const std::map<QString, tst_ReadableLook::Row> &tst_ReadableLook::rows()
{
    using K = DeviceModel::Kind;
    // Built once, on the first call, and unchanged after that. The key is also the name of the
    // test row, so it must be unique: a second entry with the same key would replace the first.
    static const std::map<QString, Row> table = [] {
        std::map<QString, Row> t;
        // The index is captured by value, since the action runs long after the loop has ended.
        for (int i = 0; i < 5; ++i)
            t[QStringLiteral("wall tab %1").arg(i)] = {K::Wall, [i](tst_ReadableLook *s) { s->mainTab(i); }};
        for (int i = 0; i < 5; ++i)
            t[QStringLiteral("wall settings %1").arg(i)] = {K::Wall, [i](tst_ReadableLook *s) { s->settingsPage(i); }};
        // Capturing the bare pointer is enough here, because string literals live as long as the
        // program.
        for (const char *which : {"control", "input", "output"})
            t[QStringLiteral("wall device %1").arg(QLatin1String(which))] = {
                K::Wall, [which](tst_ReadableLook *s) { s->devicePage(QLatin1String(which)); }};
        t[QStringLiteral("wall device control message")] = {K::Wall,
                                                              [](tst_ReadableLook *s) { s->controlCardMessage(); }};
        t[QStringLiteral("wall split layout menu")] = {K::Wall, [](tst_ReadableLook *s) { s->splitLayoutMenu(); }};
        t[QStringLiteral("wall background menu")] = {K::Wall, [](tst_ReadableLook *s) { s->backgroundMenu(); }};
        t[QStringLiteral("wall canvas window menu")] = {K::Wall, [](tst_ReadableLook *s) { s->canvasWindowMenu(); }};
        t[QStringLiteral("wall scene list menu")] = {K::Wall, [](tst_ReadableLook *s) { s->sceneListMenu(); }};
        t[QStringLiteral("wall subtitle dialog")] = {K::Wall, [](tst_ReadableLook *s) {
                                                         s->dialog(new ScreenOSDDialog(s->window()->editWindow()),
                                                                   QStringLiteral("subtitle dialog"));
                                                     }};
        t[QStringLiteral("wall scene save dialog")] = {K::Wall, [](tst_ReadableLook *s) {
                                                           auto *d = new SceneSaveDialog(s->window()->editWindow());
                                                           // Index 0 is the scene that ensureSession() saved.
                                                           d->setSceneIndex(0);
                                                           s->dialog(d, QStringLiteral("scene save dialog"));
                                                       }};
        t[QStringLiteral("wall input clip dialog")] = {K::Wall, [](tst_ReadableLook *s) {
                                                           auto *d = new InputClipDialog;
                                                           d->setInputIndex(0);
                                                           s->dialog(d, QStringLiteral("input clip dialog"));
                                                       }};
        t[QStringLiteral("wall colour dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new CustomColorDialog(), QStringLiteral("colour dialog"));
        }};
        t[QStringLiteral("wall font dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new CustomFontDialog(), QStringLiteral("font dialog"));
        }};
        t[QStringLiteral("wall connection settings dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new CommunicateSettingDialog(), QStringLiteral("connection settings dialog"));
        }};
        t[QStringLiteral("wall video source dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new VideoSourceConfigDialog(), QStringLiteral("video source dialog"));
        }};
        t[QStringLiteral("wall version dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new VersionDialog(s->window()), QStringLiteral("version dialog"));
        }};
        t[QStringLiteral("wall scene plan dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new PollingSettingsDialog(s->window()), QStringLiteral("scene plan dialog"));
        }};
        t[QStringLiteral("wall scene rename dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new SceneRenameDialog(s->window()), QStringLiteral("scene rename dialog"));
        }};
        t[QStringLiteral("wall error port dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new ErrorPortSettingsDialog(s->window()), QStringLiteral("error port dialog"));
        }};
        t[QStringLiteral("wall add user dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new AddUserDialog(s->window()), QStringLiteral("add user dialog"));
        }};
        t[QStringLiteral("wall password dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new ChangePasswordDialog(s->window()), QStringLiteral("password dialog"));
        }};
        t[QStringLiteral("wall role dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new ModifyUserRoleDialog(s->window()), QStringLiteral("role dialog"));
        }};
        t[QStringLiteral("wall standby dialog")] = {K::Wall, [](tst_ReadableLook *s) {
            s->dialog(new StandbyDialog(s->window()), QStringLiteral("standby dialog"));
        }};
        t[QStringLiteral("matrix scene plan dialog")] = {K::Matrix, [](tst_ReadableLook *s) {
            s->dialog(new MatrixPollingSettingsDialog(s->window()), QStringLiteral("matrix scene plan dialog"));
        }};
        t[QStringLiteral("wall message box")] = {K::Wall, [](tst_ReadableLook *s) { s->modalBox(); }};
        t[QStringLiteral("wall login dialog")] = {K::Wall, [](tst_ReadableLook *s) {
                                                      // Written before the dialog is constructed, because
                                                      // the form reads its settings at that point.
                                                      QSettings().setValue(QStringLiteral("User/remember"), true);
                                                      s->dialog(new LoginDialog, QStringLiteral("login dialog"));
                                                  }};
        // The pages page-viewer offers.
        t[QStringLiteral("viewer backup")] = {K::Wall, [](tst_ReadableLook *s) {
                                                  s->viewerPage(new BackupRestoreWidget, QStringLiteral("backup"));
                                              }};
        // The page is chosen by its button, 1 or 2, after the widget has been shown.
        for (int i : {1, 2})
            t[QStringLiteral("viewer peripherals %1").arg(i)] = {K::Wall, [i](tst_ReadableLook *s) {
                                                                     s->viewerPage(new PeripheralsWidget,
                                                                                   QStringLiteral("peripherals %1").arg(i),
                                                                                   [i](QWidget *page) {
                                                                                       click(page, i == 1 ? "pushButton_1"
                                                                                                          : "pushButton_2");
                                                                                   });
                                                                 }};
        // Each row brings one of the three inner tabs to the front, because inspect() passes over
        // hidden pages.
        for (int i : {0, 1, 2})
            t[QStringLiteral("viewer decoder %1").arg(i)] = {K::Wall, [i](tst_ReadableLook *s) {
                                                                 s->viewerPage(new DecoderManageWidget,
                                                                               QStringLiteral("decoder %1").arg(i),
                                                                               [i](QWidget *page) {
                                                                                   page->findChild<QTabWidget *>()
                                                                                       ->setCurrentIndex(i);
                                                                               });
                                                             }};
        t[QStringLiteral("viewer upgrade")] = {K::Wall, [](tst_ReadableLook *s) {
                                                   s->viewerPage(new UpgradeWidget, QStringLiteral("upgrade"));
                                               }};
        t[QStringLiteral("viewer clip")] = {K::Wall, [](tst_ReadableLook *s) {
                                                auto *d = new AddInputClipDialog(0, QSize(1920, 1080));
                                                // Half the width and half the height of the 1920 by
                                                // 1080 input: its top left quarter.
                                                d->setClip(QRect(0, 0, 960, 540));
                                                s->dialog(d, QStringLiteral("clip"));
                                            }};
        t[QStringLiteral("viewer group")] = {K::Wall, [](tst_ReadableLook *s) {
                                                 // The shared group list is loaded before the dialog
                                                 // that works with it is built.
                                                 InputGroupManager::getInstance()->refresh();
                                                 s->dialog(new AddInputGroupDialog, QStringLiteral("group"));
                                             }};
        t[QStringLiteral("viewer edids")] = {K::Wall, [](tst_ReadableLook *s) {
                                                 s->viewerPage(new EdidManageWidget, QStringLiteral("edids"));
                                             }};
        t[QStringLiteral("viewer edid")] = {K::Wall, [](tst_ReadableLook *s) {
                                                auto *page = new DetailedEdidWidget;
                                                page->setEdidIndex(0);
                                                // The working file is set before the page is shown,
                                                // as is the EDID to display.
                                                page->setWorkingFile(EdidManageWidget::workingFilePath());
                                                s->viewerPage(page, QStringLiteral("edid"));
                                            }};
        t[QStringLiteral("viewer resolution")] = {K::Wall, [](tst_ReadableLook *s) {
                                                      auto *d = new DetailedResolutionDialog;
                                                      d->setMode(0);
                                                      d->setResolution(-1);
                                                      s->dialog(d, QStringLiteral("resolution"));
                                                  }};
        t[QStringLiteral("viewer resolutions")] = {K::Wall, [](tst_ReadableLook *s) {
                                                       s->viewerPage(new ResolutionManageWidget,
                                                                     QStringLiteral("resolutions"));
                                                   }};
        // A matrix is looked at with tabs 0 to 3, a wall with 0 to 4. mainTab() fails the row if
        // the window has fewer.
        for (int i = 0; i < 4; ++i)
            t[QStringLiteral("matrix tab %1").arg(i)] = {K::Matrix, [i](tst_ReadableLook *s) { s->mainTab(i); }};
        t[QStringLiteral("matrix scene save dialog")] = {K::Matrix, [](tst_ReadableLook *s) {
                                                             s->dialog(new MatrixSceneSaveDialog(s->window()),
                                                                       QStringLiteral("matrix scene save dialog"));
                                                         }};
        return t;
    }();
    return table;
}

void tst_ReadableLook::look_data()
{
    QTest::addColumn<QString>("target");
    // Wall rows first, then matrix rows: one session per device kind.
    QStringList names;
    // The map hands out its names in alphabetical order, which puts the matrix rows first.
    for (const auto &entry : rows())
        names << entry.first;
    // Compares only whether a row needs a matrix: false sorts before true. Being stable, the sort
    // keeps the alphabetical order within each group, so the window is rebuilt once, at the change
    // from wall to matrix, and not for every row.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return (rows().at(a).kind == DeviceModel::Kind::Matrix) < (rows().at(b).kind == DeviceModel::Kind::Matrix);
    });
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_ReadableLook::look()
{
    QFETCH(QString, target);
    const Row &row = rows().at(target);
    // If no session can be set up, the text of the session's own error is reported. This relies on
    // ensureSession() leaving m_session set when it fails.
    QVERIFY2(ensureSession(row.kind), qPrintable(m_session->error()));
    m_faults.clear();
    row.run(this);
    // A failed check inside the action has already been reported; the faults collected up to then
    // are not added.
    if (QTest::currentTestFailed())
        return;
    // All findings of the row appear in one message, one to a line, so a single run shows the
    // whole list.
    QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("\n") + m_faults.join(QLatin1Char('\n'))));
}

KR_CLIENT_TEST_MAIN(tst_ReadableLook)
#include "tst_ReadableLook.moc"
