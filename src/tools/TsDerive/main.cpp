/*
 * Parses the options and one or two catalog paths, runs a TsDeriver over them and reports to
 * stderr. The first path is the simplified catalog, the second the Hong Kong one. The exit code is
 * 0 on success, 1 when the run fails and 2 when the number of paths is wrong.
 */
#include "TsDeriver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills the simplified Chinese catalog for Chinese source texts and derives the Hong Kong catalog with OpenCC."));
    parser.addHelpOption();
    const QCommandLineOption opencc(QStringLiteral("opencc"), QStringLiteral("OpenCC program."), QStringLiteral("path"),
                                    QStringLiteral("opencc"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("OpenCC configuration."),
                                    QStringLiteral("file"), QStringLiteral("s2hk.json"));
    const QCommandLineOption english(QStringLiteral("en"), QStringLiteral("English catalog to check."),
                                     QStringLiteral("file"));
    parser.addOptions({opencc, config, english});
    parser.addPositionalArgument(QStringLiteral("zh_CN.ts"), QStringLiteral("Simplified Chinese catalog (updated)."));
    parser.addPositionalArgument(QStringLiteral("zh_HK.ts"), QStringLiteral("Hong Kong catalog (rewritten)."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    QTextStream err(stderr);
    if (files.isEmpty() || files.size() > 2) {
        err << parser.helpText();
        return 2;
    }
    TsDeriver deriver(parser.value(opencc), parser.value(config));
    // value(1) yields an empty string when one path is given, where at(1) would be out of range.
    // The English path is likewise empty without --en.
    const bool ok = deriver.run(files.at(0), files.value(1), parser.value(english));
    // Printed before the result is looked at, so a failed run still shows its warnings.
    for (const QString &warning : deriver.warnings())
        err << "warning: " << warning << '\n';
    if (!ok) {
        err << "error: " << deriver.errorString() << '\n';
        return 1;
    }
    return 0;
}
