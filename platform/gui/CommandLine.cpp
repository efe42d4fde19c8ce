#include "platform/gui/CommandLine.h"

#include <QCommandLineParser>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;

#ifdef _WIN32
// A windowed Windows program starts without standard streams, even from a console: what it answers goes to the
// console it was started from, when there is one. Streams that it was given (redirected to a file or a pipe) stay.
void AttachParentConsole() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    (void)!std::freopen("CONOUT$", "w", stdout);
    (void)!std::freopen("CONOUT$", "w", stderr);
}
#endif

void Print(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    AttachParentConsole();
#endif
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Qt's own options, which the application object takes from the command line: with a value, and without one. They
// are known here too, so that the command line can be answered before the application object (and a display)
// exists, and are left out of the help.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "session",
                                               "display",
                                               "geometry",
                                               "name",
                                               "title",
                                               "visual",
                                               "style",
                                               "stylesheet",
                                               "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void KnowQtOptions(QCommandLineParser& parser) {
    // Qt's options are written with one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The one argument a program may take: its name and description in the usage, and where its value goes.
struct OptionalArgument {
    QString Name;
    QString Description;
    QString& Value;
};

std::optional<int> Answer(const QCoreApplication& application, const QString& description,
                          const OptionalArgument* optional) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    KnowQtOptions(parser);
    if (optional)
        parser.addPositionalArgument(optional->Name, optional->Description,
                                     QLatin1Char('[') + optional->Name + QLatin1Char(']'));
    if (!parser.parse(application.arguments())) {
        Print(stderr, parser.errorText() + QLatin1Char('\n') + parser.helpText());
        return kExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype accepted = optional ? 1 : 0;
    if (positional.size() > accepted) {
        Print(stderr, QStringLiteral("Unexpected argument '%1'.\n").arg(positional.at(accepted)) + parser.helpText());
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
    if (optional) optional->Value = positional.value(0);
    return std::nullopt;
}

}  // namespace

std::optional<int> AnswerCommandLine(const QCoreApplication& application, const QString& description) {
    return Answer(application, description, nullptr);
}

std::optional<int> AnswerCommandLine(const QCoreApplication& application, const QString& description,
                                     const QString& argumentName, const QString& argumentDescription,
                                     QString& argument) {
    const OptionalArgument optional{argumentName, argumentDescription, argument};
    return Answer(application, description, &optional);
}

}  // namespace platform
