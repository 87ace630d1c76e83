// SPDX-License-Identifier: MIT
#include "printing/prt_select_form.h"

#include "kiosk/context/kiosk_context.h"
#include "kiosk/skins/print_screen_layout.h"
#include "platform/file_lookup.h"
#include "platform/web/browser_pane.h"
#include "printing/print_desk.h"
#include "printing/print_host.h"
#include "printing/print_rules.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace printing {

namespace ps = skins::print_screen;

namespace {

// A see-through touch zone over the picture.
class Zone : public QWidget {
public:
    Zone(PrtSelectForm* form, int index) : QWidget(form), m_form(form), m_index(index) {
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        m_form->ZonePress(m_index);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        m_form->ZoneMove(m_index);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            m_form->ZoneClick(m_index);
    }

private:
    PrtSelectForm* m_form;
    int m_index;
};

// One lamp of the printing animation.
class Lamp : public QWidget {
public:
    Lamp(PrtSelectForm* form, int index) : QWidget(form), m_form(form), m_index(index) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_form->lampColour(m_index));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    PrtSelectForm* m_form;
    int m_index;
};

// Without a time limit the start still gives up waiting for the print dialog or the first
// job after this long, so that the window cannot stay up for ever.
constexpr int StartBoundMs = 60000;

struct Factors {
    double horizontal = 1;
    double vertical = 1;
};

// Horizontal: work-area width against the designed 1024 pixels; vertical: screen height
// against 768.
Factors screenFactors() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {(area.x() + area.width()) / 1024.0, screen->geometry().height() / 768.0};
}

QRect scaled(const QRect& r, const Factors& f) {
    return QRect(qRound(r.x() * f.horizontal), qRound(r.y() * f.vertical),
                 qRound(r.width() * f.horizontal), qRound(r.height() * f.vertical));
}

} // namespace

PrtSelectForm::PrtSelectForm(PrintHost& host, PrintDesk& desk)
    : QDialog(host.parentWidget(), Qt::Dialog | Qt::FramelessWindowHint), m_host(host),
      m_desk(desk) {
    setObjectName(QStringLiteral("frmPrtSelect"));
    setModal(true);
    for (int i = 0; i < 3; ++i)
        m_lblPrtSel[size_t(i)] = new Zone(this, i);
    m_txtPrtErrStatus = new QLineEdit(this);
    m_txtPrtErrStatus->setReadOnly(true);
    m_txtPrtErrStatus->setFocusPolicy(Qt::NoFocus);
    m_txtPrtErrStatus->setFrame(false);
    m_txtPrtErrStatus->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < ps::kLampCount; ++i) {
        m_lampColour[size_t(i)] = QColor::fromRgb(LampGrey);
        m_shpAlive[size_t(i)] = new Lamp(this, i);
    }
    m_timer1.setInterval(250);
    m_tmrLimit.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &PrtSelectForm::Timer1Tick);
    connect(&m_tmrLimit, &QTimer::timeout, this, &PrtSelectForm::tmrLimitTick);

    // Opening the window; a failing step is passed over.
    loadPictures();
    m_printerOk = m_desk.CheckPrinterJobs(m_jobStatusText, m_jobDocument);
    m_txtPrtErrStatus->setText(m_jobStatusText);
    enterState(m_printerOk ? State::Confirm : State::Error);
    layOut();
    m_aliveIndex = 0;
    m_limitSeconds = 0;
    m_tmrLimit.start();
}

PrtSelectForm::~PrtSelectForm() {
    m_timer1.stop();
    m_tmrLimit.stop();
}

void PrtSelectForm::Run() {
    m_host.SuspendIdle();
    if (!m_closed)
        exec();
    m_host.ResumeIdle();
}

void PrtSelectForm::loadPictures() {
    m_ilPrtSel.clear();
    const QString folder = m_host.context().programFolder();
    for (int n = 0; n <= 5; ++n) {
        const QString path = platform::resolvePathCase(
            folder + QStringLiteral("/Prt/印刷確認%1.bmp").arg(n, 2, 10, QLatin1Char('0')));
        QImageReader reader(path);
        m_ilPrtSel.append(reader.read()); // a picture that cannot be read is skipped
    }
}

void PrtSelectForm::layOut() {
    const Factors f = screenFactors();
    QImage base = m_ilPrtSel.at(1);
    const QSize designed = base.isNull() ? ps::kPictureSize : base.size();
    const QSize size(qRound(designed.width() * f.horizontal),
                     qRound(designed.height() * f.vertical));
    setFixedSize(size.expandedTo(QSize(1, 1)));
    m_lblPrtSel[0]->setGeometry(scaled(ps::kPrintZone, f));
    m_lblPrtSel[1]->setGeometry(scaled(ps::kCancelZone, f));
    m_lblPrtSel[2]->setGeometry(scaled(ps::kAcknowledgeZone, f));
    m_txtPrtErrStatus->setGeometry(scaled(ps::kStatusText, f));
    QFont font = m_txtPrtErrStatus->font();
    font.setPointSizeF(14 * f.horizontal);
    m_txtPrtErrStatus->setFont(font);
    for (int i = 0; i < ps::kLampCount; ++i)
        m_shpAlive[size_t(i)]->setGeometry(scaled(ps::lampRect(i), f));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    // The background colour becomes see-through: cut it out of the window's shape, which
    // works with or without a compositor.
    if (!base.isNull()) {
        const QImage shapeSource = base.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
        const QBitmap shape =
            QPixmap::fromImage(shapeSource)
                .createMaskFromColor(QColor::fromRgb(ps::kBackground), Qt::MaskInColor);
        const QRegion region(shape);
        if (!region.isEmpty())
            setMask(region);
    }
    setWindowOpacity(1.0);
}

void PrtSelectForm::showPicture(int position) {
    m_picture = position;
    const QImage picture = m_ilPrtSel.at(position);
    if (!picture.isNull())
        m_shown = picture;
    update();
}

void PrtSelectForm::paintEvent(QPaintEvent*) {
    if (m_shown.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_shown);
}

void PrtSelectForm::enterState(State state) {
    m_state = state;
    const bool confirm = state == State::Confirm || state == State::Starting;
    m_lblPrtSel[0]->setVisible(confirm);
    m_lblPrtSel[1]->setVisible(confirm);
    m_lblPrtSel[0]->setEnabled(state == State::Confirm);
    m_lblPrtSel[1]->setEnabled(state == State::Confirm);
    m_lblPrtSel[2]->setVisible(state == State::Error);
    m_lblPrtSel[2]->setEnabled(state == State::Error);
    m_txtPrtErrStatus->setVisible(state == State::Error);
    for (QWidget* lamp : m_shpAlive)
        lamp->setVisible(state == State::Printing);
    switch (state) {
    case State::Confirm:
        showPicture(1);
        break;
    case State::Error:
        m_timer1.stop();
        showPicture(4);
        break;
    case State::Starting:
        showPicture(2);
        break;
    case State::Printing:
        showPicture(6);
        m_timer1.start();
        break;
    case State::Closed:
        break;
    }
}

QString PrtSelectForm::statusText() const {
    return m_txtPrtErrStatus->text();
}

bool PrtSelectForm::zoneVisible(int zone) const {
    return !m_lblPrtSel[size_t(zone)]->isHidden();
}

bool PrtSelectForm::zoneEnabled(int zone) const {
    return m_lblPrtSel[size_t(zone)]->isEnabled();
}

void PrtSelectForm::ZonePress(int zone) {
    if (!m_lblPrtSel[size_t(zone)]->isEnabled() || m_lblPrtSel[size_t(zone)]->isHidden())
        return;
    m_host.PlayButtonSound();
    showPicture(zone == 0 ? 2 : zone == 1 ? 3 : 5);
}

void PrtSelectForm::ZoneMove(int zone) {
    if (!m_lblPrtSel[size_t(zone)]->isEnabled() || m_lblPrtSel[size_t(zone)]->isHidden())
        return;
    showPicture(zone == 2 ? 4 : 1);
}

void PrtSelectForm::ZoneClick(int zone) {
    if (m_closed || !m_lblPrtSel[size_t(zone)]->isEnabled() ||
        m_lblPrtSel[size_t(zone)]->isHidden())
        return;
    switch (zone) {
    case 1:
        m_host.WriteAccessLog(QStringLiteral("印刷キャンセル"));
        showPicture(3);
        m_tmrLimit.stop();
        closeWindow();
        break;
    case 2:
        m_host.WriteAccessLog(QStringLiteral("印刷エラー確認"));
        showPicture(5);
        m_tmrLimit.stop();
        closeWindow();
        break;
    default:
        startPrint();
        break;
    }
}

// Every wait lets events run, so both timers keep firing: the time limit can end a start
// that hangs. A wait ends early, returning false, when the window has closed meanwhile;
// the start then stops where it is.
bool PrtSelectForm::waitMs(int ms) {
    if (m_closed)
        return false;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return !m_closed;
}

void PrtSelectForm::letEventsRun(int times) {
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

void PrtSelectForm::startPrint() {
    QPointer<PrtSelectForm> self(this);
    enterState(State::Starting);
    m_host.WriteAccessLog(QStringLiteral("印刷開始"));
    const KioskSettings& settings = m_host.context().settings();
    const QString url = m_host.LocationURL();
    platform::BrowserPane* pane = m_host.mainPane();
    // The dialogs belong to this window: a window that the modal print window does not own
    // would count as blocked by it and never get the helper's key.
    QWidget* owner = this;
    QElapsedTimer startClock;
    startClock.start();
    // Without a time limit, the start's waits have a bound of their own.
    const bool bounded =
        print_rules::LimitFor(url, settings.PDF_PrintTimeOut, settings.Html_PrintTimeOut) == 0;
    const auto gaveUp = [&] { return bounded && startClock.elapsed() > StartBoundMs; };
    const int sentBefore = pane ? pane->PrintsSent() : 0;
    const auto sent = [&] { return pane && pane->PrintsSent() != sentBefore; };

    if (!print_rules::IsPdfDocument(url)) {
        m_desk.StartKestrup(
            print_rules::KestrupArgument(QString::fromUtf16(print_rules::VerbPageSetup)));
        if (pane)
            pane->ExecPageSetup(owner);
        if (!self || m_closed)
            return;
        letEventsRun(1);
        if (!waitMs(1500))
            return;
        const QString verb = QString::fromUtf16(settings.PrintFrame ? print_rules::VerbFramePrint
                                                                    : print_rules::VerbPreview);
        m_desk.StartKestrup(print_rules::KestrupArgument(verb, settings.Html_PrintTimeOut));
        if (pane)
            pane->ExecPrintPreview(owner);
        if (!self || m_closed)
            return;
        letEventsRun(1);
    } else {
        if (pane)
            pane->ExecPrint(owner);
        for (;;) {
            letEventsRun(2);
            if (!self || m_closed)
                return;
            if (m_desk.WindowExists(QStringLiteral("印刷")) || gaveUp())
                break;
            if (!waitMs(50))
                return;
        }
        if (!waitMs(1000))
            return;
        letEventsRun(1);
        m_desk.StartKestrup(print_rules::KestrupArgument(QString::fromUtf16(print_rules::VerbPrint),
                                                         settings.PDF_PrintTimeOut));
    }
    if (!self || m_closed)
        return;
    showPicture(6);
    // Wait for the job to show in the queue (or for the printer to report trouble). A job
    // the spooler finished between two looks has been printed all the same: waiting for it
    // would end in a time-out reported for a print that worked.
    for (;;) {
        m_printerOk = m_desk.CheckPrinterJobs(m_jobStatusText, m_jobDocument);
        if (!m_jobDocument.isEmpty() || !m_printerOk || gaveUp() || sent())
            break;
        letEventsRun(5);
        if (!self || !waitMs(100))
            return;
    }
    enterState(State::Printing);
}

void PrtSelectForm::Timer1Tick() {
    if (m_closed || m_state != State::Printing)
        return;
    QColor& colour = m_lampColour[size_t(m_aliveIndex)];
    colour = colour.rgb() == QColor::fromRgb(LampGrey).rgb() ? QColor::fromRgb(LampBlue)
                                                             : QColor::fromRgb(LampGrey);
    m_shpAlive[size_t(m_aliveIndex)]->update();
    m_aliveIndex = m_aliveIndex >= 10 ? 0 : m_aliveIndex + 1;

    m_printerOk = m_desk.CheckPrinterJobs(m_jobStatusText, m_jobDocument);
    m_txtPrtErrStatus->setText(m_jobStatusText);
    if (!m_printerOk) {
        enterState(State::Error);
    } else if (m_jobDocument.isEmpty()) {
        m_timer1.stop();
        m_tmrLimit.stop();
        m_host.WriteAccessLog(QStringLiteral("印刷終了"));
        closeWindow();
    }
}

void PrtSelectForm::tmrLimitTick() {
    if (m_closed)
        return;
    m_limitSeconds = print_rules::NextLimitSecond(m_limitSeconds);
    const KioskSettings& settings = m_host.context().settings();
    const QString url = m_host.LocationURL();
    const int limit =
        print_rules::LimitFor(url, settings.PDF_PrintTimeOut, settings.Html_PrintTimeOut);
    if (print_rules::LimitReached(m_limitSeconds, limit)) {
        m_timer1.stop();
        m_tmrLimit.stop();
        m_host.WriteAccessLog(print_rules::TimeOutLogText(url));
        closeWindow();
    }
}

// The window closes; a browser print dialog it started closes with it, so nothing is left
// on the screen that a visitor cannot operate.
void PrtSelectForm::closeWindow() {
    if (m_closed)
        return;
    m_closed = true;
    m_state = State::Closed;
    m_timer1.stop();
    m_tmrLimit.stop();
    if (platform::BrowserPane* pane = m_host.mainPane())
        pane->ClosePrintDialogs();
    done(QDialog::Accepted);
}

void PrtSelectForm::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window behind the visitor's back; the zones decide.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrtSelectForm::closeEvent(QCloseEvent* event) {
    // Closed from outside (the window manager): as a cancel would, without its log line.
    if (!m_closed) {
        m_closed = true;
        m_state = State::Closed;
        m_timer1.stop();
        m_tmrLimit.stop();
        if (platform::BrowserPane* pane = m_host.mainPane())
            pane->ClosePrintDialogs();
    }
    QDialog::closeEvent(event);
}

} // namespace printing
