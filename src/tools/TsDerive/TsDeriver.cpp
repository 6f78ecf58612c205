/*
 * Completes a set of Qt translation catalogs from their Chinese source texts. run() first fills
 * and saves the simplified catalog, then collects its confirmed texts by message key, converts
 * them in one OpenCC run and writes them into the traditional catalog, and finally looks for gaps
 * in the English one, which it does not change. A step that fails sets m_error and stops the run,
 * but catalogs saved before it stay written. Gaps in English become warnings and do not make the
 * run fail.
 */
#include "TsDeriver.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// Stands on a line of its own between two texts. If a text contained it, or it came back altered,
// the number of parts would be off and convert() would fall back to single texts.
const QString kSeparator = QStringLiteral("\n#KR#SPLIT#\n");

// Identifies a message across catalogs by context, source and comment. The control character 0x1f
// between them keeps "ab" + "c" apart from "a" + "bc"; a missing comment counts as empty.
QString messageKey(const QDomElement &context, const QDomElement &message)
{
    return context.firstChildElement(QStringLiteral("name")).text() + QChar(0x1f)
        + message.firstChildElement(QStringLiteral("source")).text() + QChar(0x1f)
        + message.firstChildElement(QStringLiteral("comment")).text();
}

// Qt's tools keep entries whose source text is gone under these two types. "unfinished" is not one
// of them, so such entries are still visited.
bool isRetired(const QDomElement &translation)
{
    const QString type = translation.attribute(QStringLiteral("type"));
    return type == QLatin1String("obsolete") || type == QLatin1String("vanished");
}

// The texts of a translation: its numerus forms, or its own text.
QStringList translationTexts(const QDomElement &translation)
{
    QStringList texts;
    for (QDomElement form = translation.firstChildElement(QStringLiteral("numerusform")); !form.isNull();
         form = form.nextSiblingElement(QStringLiteral("numerusform")))
        texts << form.text();
    // Without plural forms the list gets the element's own text, even an empty one, so it has at
    // least one entry.
    if (texts.isEmpty())
        texts << translation.text();
    return texts;
}

bool allEmpty(const QStringList &texts)
{
    for (const QString &text : texts)
        if (!text.isEmpty())
            return false;
    return true;
}

// QDomElement is a handle to a shared node, so the document changes although the element is passed
// by value. Old children go first, or the new text would be added behind them; an empty text
// leaves the element without children.
void setElementText(QDomElement element, const QString &text)
{
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    if (!text.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(text));
}

void setTranslationTexts(QDomElement translation, const QStringList &texts)
{
    QDomElement form = translation.firstChildElement(QStringLiteral("numerusform"));
    if (form.isNull()) {
        setElementText(translation, texts.value(0));
    } else {
        // With fewer texts than forms the last one is repeated: two texts for three forms are used
        // as 0, 1, 1. For an empty list the index is -1, for which value() returns an empty
        // string, so the forms are cleared.
        for (int i = 0; !form.isNull(); ++i, form = form.nextSiblingElement(QStringLiteral("numerusform")))
            setElementText(form, texts.value(qMin(i, texts.size() - 1)));
    }
    // Without a type the entry counts as finished. A caller that wants it open must set the
    // attribute again afterwards.
    translation.removeAttribute(QStringLiteral("type"));
}

// Visits the messages in document order, leaving out retired ones and those without a translation
// element. The visitor may change the translation, but must not remove the message, because the
// loop steps on from it.
template <typename Visit>
void forEachMessage(const QDomDocument &document, Visit visit)
{
    const QDomElement root = document.documentElement();
    for (QDomElement context = root.firstChildElement(QStringLiteral("context")); !context.isNull();
         context = context.nextSiblingElement(QStringLiteral("context"))) {
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message"))) {
            QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            if (translation.isNull() || isRetired(translation))
                continue;
            visit(context, message, translation);
        }
    }
}

} // namespace

TsDeriver::TsDeriver(const QString &openccProgram, const QString &openccConfig)
    : m_openccProgram(openccProgram)
    , m_openccConfig(openccConfig)
{
}

QString TsDeriver::errorString() const
{
    return m_error;
}

QStringList TsDeriver::warnings() const
{
    return m_warnings;
}

bool TsDeriver::isChinese(const QString &text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        // The CJK ideographs, their extension A and the compatibility ideographs. One hit is
        // enough, so "OK" followed by U+4E2D counts as Chinese, while Chinese punctuation such as
        // U+3002 alone does not.
        if ((u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0xf900 && u <= 0xfaff))
            return true;
    }
    return false;
}

bool TsDeriver::run(const QString &zhCnFile, const QString &zhHkFile, const QString &enFile)
{
    QDomDocument simplified;
    if (!load(zhCnFile, &simplified))
        return false;
    // Filled before the traditional step, which takes its texts from this same document in memory.
    // An empty name for either of the other catalogs skips its step.
    fillSimplified(&simplified);
    if (!save(zhCnFile, simplified))
        return false;

    if (!zhHkFile.isEmpty()) {
        QDomDocument traditional;
        if (!load(zhHkFile, &traditional))
            return false;
        if (!deriveTraditional(&traditional, simplifiedTexts(simplified)))
            return false;
        if (!save(zhHkFile, traditional))
            return false;
    }

    if (!enFile.isEmpty()) {
        QDomDocument english;
        if (!load(enFile, &english))
            return false;
        checkEnglish(english, enFile);
    }
    return true;
}

bool TsDeriver::load(const QString &fileName, QDomDocument *document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QString message;
    int line = 0;
    if (!document->setContent(&file, &message, &line)) {
        m_error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message);
        return false;
    }
    if (document->documentElement().tagName() != QLatin1String("TS")) {
        m_error = QStringLiteral("%1 is not a translation catalog").arg(fileName);
        return false;
    }
    return true;
}

bool TsDeriver::save(const QString &fileName, const QDomDocument &document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    document.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    // Checked after the flush, because buffered text reaches the file there and a full disk would
    // not show earlier. The file was truncated on opening, so a failure leaves it incomplete.
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

void TsDeriver::fillSimplified(QDomDocument *document)
{
    forEachMessage(*document, [](const QDomElement &, const QDomElement &message, QDomElement translation) {
        const QString source = message.firstChildElement(QStringLiteral("source")).text();
        const bool unfinished = translation.attribute(QStringLiteral("type")) == QLatin1String("unfinished");
        // A Chinese source is its own simplified translation. It replaces an empty text and also
        // an unfinished one that has text; finished texts and entries with other sources are left
        // alone.
        if (isChinese(source) && (unfinished || allEmpty(translationTexts(translation))))
            setTranslationTexts(translation, QStringList{source});
    });
}

QHash<QString, QStringList> TsDeriver::simplifiedTexts(const QDomDocument &document) const
{
    QHash<QString, QStringList> texts;
    forEachMessage(document, [&texts](const QDomElement &context, const QDomElement &message, const QDomElement &translation) {
        QStringList forms = translationTexts(translation);
        const bool unfinished = translation.attribute(QStringLiteral("type")) == QLatin1String("unfinished");
        if (allEmpty(forms)) {
            const QString source = message.firstChildElement(QStringLiteral("source")).text();
            forms = isChinese(source) ? QStringList{source} : QStringList();
        } else if (unfinished) {
            // A guess nobody has confirmed is not handed on as finished.
            forms.clear();
        }
        // An empty list: not translated yet, and neither is the derived entry.
        texts.insert(messageKey(context, message), forms);
    });
    // A key that is present with an empty list means "known but open", while an absent key means
    // the simplified catalog has no such message. deriveTraditional treats the two differently.
    return texts;
}

// Flattens the texts of all matching messages into one list for a single conversion and hands them
// back by count. Nothing is written to the document until the conversion has succeeded.
bool TsDeriver::deriveTraditional(QDomDocument *document, const QHash<QString, QStringList> &simplified)
{
    QList<QDomElement> targets;
    QList<int> counts;
    QStringList pending;
    forEachMessage(*document, [&](const QDomElement &context, const QDomElement &message, const QDomElement &translation) {
        const auto it = simplified.constFind(messageKey(context, message));
        // Messages unknown to the simplified catalog keep their traditional text and type.
        if (it == simplified.constEnd())
            return;
        targets << translation;
        counts << it->size();
        pending << *it;
    });
    QStringList converted;
    if (!convert(pending, &converted))
        return false;
    int offset = 0;
    for (int i = 0; i < targets.size(); ++i) {
        // Counts of 2, 0 and 1 take the converted texts 0 to 1, none, and 2. An existing
        // traditional text is overwritten; a count of 0 clears it and marks the entry unfinished
        // again.
        setTranslationTexts(targets[i], converted.mid(offset, counts[i]));
        if (counts[i] == 0)
            targets[i].setAttribute(QStringLiteral("type"), QStringLiteral("unfinished"));
        offset += counts[i];
    }
    return true;
}

void TsDeriver::checkEnglish(const QDomDocument &document, const QString &fileName)
{
    forEachMessage(document, [&](const QDomElement &context, const QDomElement &message, const QDomElement &translation) {
        const QString source = message.firstChildElement(QStringLiteral("source")).text();
        // An unfinished entry that has some text is not reported, just one with no text at all.
        if (isChinese(source) && allEmpty(translationTexts(translation)))
            m_warnings << QStringLiteral("%1: no English translation for %2 \"%3\"")
                              .arg(fileName, context.firstChildElement(QStringLiteral("name")).text(), source);
    });
}

// One OpenCC run for all texts; the separator line is plain ASCII, which
// OpenCC leaves alone. Should the split not come out right, each text is
// converted on its own.
bool TsDeriver::convert(const QStringList &texts, QStringList *converted)
{
    converted->clear();
    // Without texts no process is started, so a catalog with nothing to convert does not need
    // OpenCC.
    if (texts.isEmpty())
        return true;
    QString joined;
    if (!convertOne(texts.join(kSeparator), &joined))
        return false;
    const QStringList parts = joined.split(kSeparator);
    // Three texts are joined by two separators and must come back as three parts; any other number
    // means the texts can no longer be matched to their messages.
    if (parts.size() == texts.size()) {
        *converted = parts;
        return true;
    }
    // Starts a process for each text, which is slow but needs no separator. The first failure ends
    // the loop.
    for (const QString &text : texts) {
        QString one;
        if (!convertOne(text, &one))
            return false;
        *converted << one;
    }
    return true;
}

bool TsDeriver::convertOne(const QString &text, QString *converted)
{
    QProcess process;
    process.start(m_openccProgram, {QStringLiteral("-c"), m_openccConfig});
    if (!process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(m_openccProgram, process.errorString());
        return false;
    }
    process.write(text.toUtf8());
    // Signals the end of input. A converter that reads until then would otherwise wait on until
    // the time limit below.
    process.closeWriteChannel();
    // The limit is 60 seconds. A timeout, a crash and a non-zero exit code all count as failure,
    // so partial output is not used as a translation.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(m_openccProgram, QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    *converted = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}
