/*
 * Declares the single object through which widgets and the host share colours, the style sheet and
 * translations; its private constructor and destructor leave getInstance as the way to reach it.
 */
#pragma once

#include "SolluxGlobal.h"

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

// Process-wide style and language configuration: application palette, the
// light style sheet, named widget styles and the installed translators.
class SOLLUX_EXPORT CustomStyleConfig : public QObject
{
public:
    static CustomStyleConfig *getInstance();

    void init();
    void loadLanguage(const QString &name);
    // A null widget is ignored. Pass true for repolish when the widget has already been polished.
    void setCurrentStyle(QWidget *widget, const QString &styleName, bool repolish);

    const QColor &getNormalBackgroundColor() const;
    // Takes effect in the application palette at once, as does the text colour's setter.
    void setNormalBackgroundColor(const QColor &color);
    const QColor &getNormalTextColor() const;
    void setNormalTextColor(const QColor &color);
    const QColor &getHighLightColor() const;
    void setHighLightColor(const QColor &color);

    const QString &styleProperty() const;

private:
    CustomStyleConfig();
    ~CustomStyleConfig() override;
    Q_DISABLE_COPY(CustomStyleConfig)

    void applyPaletteBrush(int role, const QColor &color);

    // Empty until init has run.
    QString m_styleProperty;
    QColor m_normalBackgroundColor;
    QColor m_normalTextColor;
    QColor m_highLightColor;
};
