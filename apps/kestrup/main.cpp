// SPDX-License-Identifier: MIT
// Kestrup: confirms the kiosk's print dialog it was started for, as a visitor cannot.
//   Kestrup ページ設定           the page setup dialog
//   Kestrup 印刷プレビュー,N     the print preview: prints the page as seen
//   Kestrup フレーム印刷,N       the print preview as well (see below)
//   Kestrup 印刷,N               the print dialog of a PDF document
// It looks for the dialog by its caption for N seconds (60 when N is 0 or missing), presses
// Enter in it (its default button: OK, print) and ends once the dialog has gone. It never
// types into any other window. Exit code 0: confirmed; 1: no dialog in time; 2: bad verb.
//
// The engine prints a page with its frames as they are shown, so the frame-by-frame verb
// confirms the same preview: the printout holds every frame's document as laid out.
#include "apps/kestrup/kestrup_verbs.h"
#include "platform/desktop/x11_windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

void nap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const kestrup::Task task = kestrup::Parse(args.join(u' '));
    if (!task.valid)
        return 2;
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = qint64(task.seconds) * 1000;
    QElapsedTimer sincePress;
    while (clock.elapsed() < deadline) {
        const quint64 dialog = platform::FindViewableWindowWithCaption(task.caption);
        if (!dialog) {
            if (sincePress.isValid())
                return 0; // confirmed and gone
            nap();
            continue;
        }
        // A dialog still drawing its contents may miss the first key; press again when it
        // is still there a while later.
        if (!sincePress.isValid() || sincePress.elapsed() > 2000) {
            if (platform::TypeKeyInto(dialog, XK_Return))
                sincePress.start();
        }
        nap();
    }
    return platform::FindViewableWindowWithCaption(task.caption) || !sincePress.isValid() ? 1 : 0;
}
