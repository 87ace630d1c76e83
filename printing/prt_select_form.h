// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/skins/picture_list.h"

#include <QColor>
#include <QDialog>
#include <QTimer>

#include <array>

class QLineEdit;

namespace printing {

class PrintDesk;
class PrintHost;

// frmPrtSelect: asks the visitor to confirm, starts the print, shows the printing lamps
// while the job is queued, shows the printer's trouble, and closes when the job has left
// the queue, on cancel, on acknowledge or at the time limit.
class PrtSelectForm : public QDialog {
    Q_OBJECT
public:
    enum class State { Confirm, Error, Starting, Printing, Closed };

    PrtSelectForm(PrintHost& host, PrintDesk& desk);
    ~PrtSelectForm() override;

    // Runs the window modally; returns when it has closed.
    void Run();

    State state() const { return m_state; }
    int picture() const { return m_picture; }
    const PictureList& ilPrtSel() const { return m_ilPrtSel; }
    QString statusText() const;
    bool zoneVisible(int zone) const;
    bool zoneEnabled(int zone) const;
    QColor lampColour(int lamp) const { return m_lampColour[size_t(lamp)]; }
    int limitSeconds() const { return m_limitSeconds; }

    // Touch zones: press, then click (release over the zone).
    void ZonePress(int zone);
    void ZoneMove(int zone);
    void ZoneClick(int zone);
    // The timers' ticks (public so tests can drive the clock).
    void Timer1Tick();
    void tmrLimitTick();

    static constexpr QRgb LampGrey = 0xFFC0C0C0;
    static constexpr QRgb LampBlue = 0xFF0000FF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadPictures();
    void layOut();
    void showPicture(int position);
    void enterState(State state);
    void startPrint();
    void closeWindow();
    bool waitMs(int ms);
    void letEventsRun(int times);
    bool pastStartBound() const;

    PrintHost& m_host;
    PrintDesk& m_desk;
    PictureList m_ilPrtSel;
    QImage m_shown;
    int m_picture = 0;
    std::array<QWidget*, 3> m_lblPrtSel{};
    QLineEdit* m_txtPrtErrStatus = nullptr;
    std::array<QWidget*, 11> m_shpAlive{};
    std::array<QColor, 11> m_lampColour{};
    QTimer m_timer1;
    QTimer m_tmrLimit;

    State m_state = State::Confirm;
    QString m_jobStatusText;
    QString m_jobDocument;
    bool m_printerOk = true;
    int m_aliveIndex = 0;
    int m_limitSeconds = 0;
    bool m_closed = false;
    bool m_idleSuspended = false;
};

} // namespace printing
