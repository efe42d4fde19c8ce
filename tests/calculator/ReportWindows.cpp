// A Qt plugin that reports the windows of the unchanged program it is loaded into, for the program tests. Qt
// loads it when QT_QPA_GENERIC_PLUGINS names it and QT_PLUGIN_PATH holds its folder (generic/).
//
// Each window, once it shows, is printed on standard output once, as
//   window CLASS OBJECTNAME icon=HASH desktop=DESKTOPFILENAME class=APPLICATIONNAME
// where HASH is the SHA-1 of the window icon's 64 x 64 picture in premultiplied ARGB ("none" without an icon);
// a message box is printed as "message TITLE: TEXT" as well. Nothing is clicked or closed.

#include <QApplication>
#include <QCryptographicHash>
#include <QGenericPlugin>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kPollMilliseconds = 50;

void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString IconHash(const QIcon& icon) {
    if (icon.isNull()) return QStringLiteral("none");
    const QImage image = icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1)
            .toHex());
}

class Reporter : public QObject {
  public:
    explicit Reporter(QObject* parent) : QObject(parent) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &Reporter::Poll);
        poll->start(kPollMilliseconds);
    }

  private:
    void Poll() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || reported_.contains(window)) continue;
            reported_.insert(window);
            Print(QStringLiteral("window %1 %2 icon=%3 desktop=%4 class=%5")
                      .arg(QLatin1String(window->metaObject()->className()), window->objectName(),
                           IconHash(window->windowIcon()), QGuiApplication::desktopFileName(),
                           QCoreApplication::applicationName()));
            if (auto* box = qobject_cast<QMessageBox*>(window))
                Print(QStringLiteral("message %1: %2").arg(box->windowTitle(), box->text()));
        }
    }

    QSet<QWidget*> reported_;
};

}  // namespace

class ReportWindowsPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ReportWindows.json")

  public:
    QObject* create(const QString&, const QString&) override { return new Reporter(QCoreApplication::instance()); }
};

#include "ReportWindows.moc"
