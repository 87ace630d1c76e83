// SPDX-License-Identifier: MIT
#pragma once
#include <QPoint>
#include <QString>

// What the call automation does to the conference program: it only starts it, finds its
// windows by caption, moves and activates them, and types and clicks into them. The real
// desktop is X11 with XTest; tests script a desktop of their own.
class ConferenceDesktop {
public:
    virtual ~ConferenceDesktop() = default;

    // Starts the conference program; false when it cannot be started at all.
    virtual bool StartProgram() = 0;
    // The first window on screen with exactly this caption; 0 for none.
    virtual quint64 FindWindow(const QString& caption) = 0;
    virtual void MoveWindow(quint64 window, const QPoint& topLeft) = 0;
    // Gives the window the keyboard (foreground and active).
    virtual void Activate(quint64 window) = 0;
    // Asks the window to close (WM_DELETE_WINDOW).
    virtual void Close(quint64 window) = 0;
    // Key down and up of a virtual key (callkeys::VirtualKey).
    virtual void KeyStroke(int virtualKey) = 0;
    // Ctrl down, key down, key up, Ctrl up.
    virtual void CtrlStroke(int virtualKey) = 0;
    virtual void ClickAt(const QPoint& screenPoint) = 0;
};

// The program: LUMIKIO_CONFERENCE_PROGRAM when set, else "conference" in the program folder,
// else "conference" on PATH. Started detached with the kiosk's environment.
class X11ConferenceDesktop : public ConferenceDesktop {
public:
    explicit X11ConferenceDesktop(QString programFolder);
    bool StartProgram() override;
    quint64 FindWindow(const QString& caption) override;
    void MoveWindow(quint64 window, const QPoint& topLeft) override;
    void Activate(quint64 window) override;
    void Close(quint64 window) override;
    void KeyStroke(int virtualKey) override;
    void CtrlStroke(int virtualKey) override;
    void ClickAt(const QPoint& screenPoint) override;

    // Where the program is looked for (see the class); empty when nowhere.
    static QString ProgramPath(const QString& programFolder);

private:
    QString m_programFolder;
};
