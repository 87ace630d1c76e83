// SPDX-License-Identifier: MIT
// Lumikio: the full-screen kiosk browser.
#include "kiosk/window/kiosk_form.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

int main(int argc, char* argv[]) {
    // The browser engine needs shared GL contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Lower case, as programs name themselves here; it also keeps the toolkit's helper
    // windows from carrying the kiosk window's caption.
    QApplication::setApplicationName(QStringLiteral("lumikio"));
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SingleInstance instance(QStringLiteral("Lumikio"));
    if (!instance.isFirst())
        return 0;

    // Texts of the window are laid out for these Japanese faces; map them to the IPA fonts.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));

    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    KioskForm form(QCoreApplication::applicationDirPath(), commandLine, KioskServices::Program());
    QObject::connect(&form, &KioskForm::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Load())
        return 0;
    return app.exec();
}
