#pragma once

#include <QObject>

class QWindow;

// Whether the application is on screen, as the phone's active and inactive
// states mean it. Qt on Linux derives its application state from window
// focus, so focus moving to another program's window would count; here only
// showing, restoring, minimising and hiding a window of ours, and quitting, do.
class WindowActivity : public QObject
{
    Q_OBJECT
public:
    explicit WindowActivity(QObject* parent);

    // A window of ours is visible and not minimised.
    bool isShown() const;

signals:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWindow* window);
    void update();

    bool m_shown = false;
    bool m_quitting = false;
};
