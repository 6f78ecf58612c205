#pragma once

#include <QDomDocument>
#include <QHash>
#include <QString>
#include <QStringList>

// Fills a simplified Chinese .ts catalog from its Chinese source texts and
// derives the traditional (Hong Kong) catalog from it through OpenCC.
class TsDeriver
{
public:
    TsDeriver(const QString &openccProgram, const QString &openccConfig);

    bool run(const QString &zhCnFile, const QString &zhHkFile, const QString &enFile);
    QString errorString() const;
    QStringList warnings() const;

    static bool isChinese(const QString &text);
    bool convert(const QStringList &texts, QStringList *converted);

private:
    bool load(const QString &fileName, QDomDocument *document);
    bool save(const QString &fileName, const QDomDocument &document);
    void fillSimplified(QDomDocument *document);
    QHash<QString, QStringList> simplifiedTexts(const QDomDocument &document) const;
    bool deriveTraditional(QDomDocument *document, const QHash<QString, QStringList> &simplified);
    void checkEnglish(const QDomDocument &document, const QString &fileName);
    bool convertOne(const QString &text, QString *converted);

    QString m_openccProgram;
    QString m_openccConfig;
    QString m_error;
    QStringList m_warnings;
};
