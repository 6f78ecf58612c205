/*
 * Keeps the application's colours and style property name in one object and pushes changes into
 * QApplication. The constructor adjusts the palette, init loads the style sheet and sets the
 * property name, and setCurrentStyle tags widgets with that property. Since the name is set only
 * in init, init has to run before widgets are tagged, and it needs an existing application object.
 */
#include "CustomStyleConfig.h"

#include "SolluxLogging.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

CustomStyleConfig *CustomStyleConfig::getInstance()
{
    // Built on the first call and owned by the program, so callers must not delete it.
    static CustomStyleConfig instance;
    return &instance;
}

CustomStyleConfig::CustomStyleConfig()
    : m_normalBackgroundColor(7, 77, 139)
    , m_normalTextColor(255, 255, 255)
    , m_highLightColor(243, 125, 40)
{
    // Starts from the current palette so that the roles not set here keep their brushes.
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Window, QBrush(m_normalBackgroundColor, Qt::SolidPattern));
    palette.setBrush(QPalette::WindowText, QBrush(m_normalTextColor, Qt::SolidPattern));
    QApplication::setPalette(palette);
}

CustomStyleConfig::~CustomStyleConfig() = default;

void CustomStyleConfig::init()
{
    qCDebug(lcSollux) << "CustomStyleConfig::init";
    m_styleProperty = QStringLiteral("LightStyleProperty");

    // A missing sheet reads as empty text and so clears the application sheet.
    QFile file(QStringLiteral("://light.css"));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Text ends at the first zero byte. The rest is read as Latin-1, one character per byte, so a
    // UTF-8 sequence in the sheet would become several characters.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString sheet = QString::fromLatin1(bytes);
    file.close();
    qApp->setStyleSheet(sheet);
}

void CustomStyleConfig::loadLanguage(const QString &name)
{
    // installTranslator takes no ownership, so this object keeps the translator alive. Earlier
    // translators stay installed, and Qt searches the latest one first.
    auto *translator = new QTranslator(this);
    if (translator->load(name))
        QCoreApplication::installTranslator(translator);
}

void CustomStyleConfig::setCurrentStyle(QWidget *widget, const QString &styleName, bool repolish)
{
    if (!widget)
        return;
    // The temporary byte array lives until the end of this statement, long enough for the name
    // pointer.
    widget->setProperty(m_styleProperty.toLocal8Bit().constData(), styleName);
    // Qt does not re-evaluate property selectors when a property changes, so an already polished
    // widget needs this to take the new style.
    if (repolish) {
        QStyle *style = QApplication::style();
        style->unpolish(widget);
        style->polish(widget);
    }
}

const QColor &CustomStyleConfig::getNormalBackgroundColor() const
{
    return m_normalBackgroundColor;
}

void CustomStyleConfig::setNormalBackgroundColor(const QColor &color)
{
    m_normalBackgroundColor = color;
    applyPaletteBrush(QPalette::Window, color);
}

const QColor &CustomStyleConfig::getNormalTextColor() const
{
    return m_normalTextColor;
}

void CustomStyleConfig::setNormalTextColor(const QColor &color)
{
    m_normalTextColor = color;
    applyPaletteBrush(QPalette::WindowText, color);
}

const QColor &CustomStyleConfig::getHighLightColor() const
{
    return m_highLightColor;
}

void CustomStyleConfig::setHighLightColor(const QColor &color)
{
    // Stored for callers to read; unlike the other two colours it changes no palette role.
    m_highLightColor = color;
}

const QString &CustomStyleConfig::styleProperty() const
{
    return m_styleProperty;
}

void CustomStyleConfig::applyPaletteBrush(int role, const QColor &color)
{
    // Changes one role in a copy and sets the whole palette again, which keeps the other roles.
    QPalette palette = QApplication::palette();
    palette.setBrush(static_cast<QPalette::ColorRole>(role), QBrush(color, Qt::SolidPattern));
    QApplication::setPalette(palette);
}
