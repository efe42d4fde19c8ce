#include "platform/gui/CommandLine.h"

#include <QCommandLineParser>

#include <cstdio>

namespace platform {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<int> AnswerCommandLine(const QCoreApplication& application, const QString& description) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(application.arguments())) {
        Print(stderr, parser.errorText() + QLatin1Char('\n') + parser.helpText());
        return kExitUsage;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Print(stderr, QStringLiteral("Unexpected argument '%1'.\n").arg(parser.positionalArguments().constFirst()) +
                          parser.helpText());
        return kExitUsage;
    }
    // The help with Qt's own options too: only the parser itself can print that, and it ends the program then.
    if (parser.isSet(QStringLiteral("help-all"))) parser.process(application.arguments());
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        return kExitSuccess;
    }
    if (parser.isSet(version)) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                          QLatin1Char('\n'));
        return kExitSuccess;
    }
    return std::nullopt;
}

}  // namespace platform
