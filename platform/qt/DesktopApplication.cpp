#include "platform/qt/DesktopApplication.h"

#include <QTimer>

#include <clocale>

#include "platform/qt/QSettingsProfileStore.h"

namespace pellora {

DesktopApplication::DesktopApplication(int& argc, char** argv, const std::string& applicationName,
                                       bool answerable)
    : sink_(std::make_shared<QtMessageSink>(answerable)) {
    if (!QCoreApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
    // The application object takes the desktop's locale for the C library as well. Every number our
    // files and fields hold is written and read with a decimal point, whatever the desktop uses.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QString::fromLatin1(kProfileOrganization));
    QCoreApplication::setApplicationName(QString::fromStdString(applicationName));
    previousSink_ = InstallMessageSink(sink_);
    previousStore_ = InstallProfileStore(std::make_shared<QSettingsProfileStore>(applicationName));
}

DesktopApplication::~DesktopApplication() {
    sink_->SetAnswerable(false);
    InstallMessageSink(previousSink_);
    InstallProfileStore(previousStore_);
}

int DesktopApplication::Run() {
    return QCoreApplication::exec();
}

void PostQuit(int exitCode) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    for (const QString& a : QCoreApplication::arguments()) arguments.push_back(a.toStdString());
    return arguments;
}

bool IsHeadlessPlatform() {
    QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

}  // namespace pellora
