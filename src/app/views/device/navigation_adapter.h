#pragma once

#include "app/views/rules/screen_ref.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class KeloController;

// The controller's navigation as the views bind to it: the lock, the screen on top with the page
// that shows it, and the taps of the device's own pages. `topChanged` is announced only when the
// top screen changes by value, so an equal top keeps its page. UI thread only.
class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device")
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(kelo::ScreenRef top READ top NOTIFY topChanged)
    // The QML file of the page for the top screen ("HomeView.qml", ...).
    Q_PROPERTY(QString page READ page NOTIFY topChanged)
    // The home items' words, the more page's names and the lock screen's hint, in the user's
    // language.
    Q_PROPERTY(QStringList homeTitles READ homeTitles CONSTANT)
    // The home items' captions in upper case, and as screen readers say them; empty where an
    // item has none.
    Q_PROPERTY(QStringList homeCaptions READ homeCaptions CONSTANT)
    Q_PROPERTY(QStringList homeDescriptions READ homeDescriptions CONSTANT)
    // Which home items carry the play glyph (only "music"), and how far each caption is indented.
    Q_PROPERTY(QList<bool> homeGlyphs READ homeGlyphs CONSTANT)
    Q_PROPERTY(QList<double> homeCaptionIndents READ homeCaptionIndents CONSTANT)
    Q_PROPERTY(QStringList moreNames READ moreNames CONSTANT)
    Q_PROPERTY(QString unlockHint READ unlockHint CONSTANT)
    // The top page's name, as screen readers say it when it opens.
    Q_PROPERTY(QString spokenPage READ spokenPage NOTIFY topChanged)

public:
    explicit Navigation(KeloController& controller, QObject* parent = nullptr);

    bool locked() const;
    void setLocked(bool locked);
    ScreenRef top() const { return top_; }
    QString page() const { return pageFor(top_.screen().kind()); }
    QStringList homeTitles() const;
    QStringList homeCaptions() const;
    QStringList homeDescriptions() const;
    QStringList moreNames() const;
    QList<bool> homeGlyphs() const;
    QList<double> homeCaptionIndents() const;
    QString unlockHint() const;
    QString spokenPage() const;

    // The placeholder page's line for a missing feature.
    Q_INVOKABLE static QString emptyLine(const QString& what);
    // A page's name ("videos", ...) as its title, in the user's language.
    Q_INVOKABLE static QString pageName(const QString& name);
    // The lock screen's offset while dragged, and whether a drag ending at `translation` unlocks.
    Q_INVOKABLE static double lockOffset(double translation);
    Q_INVOKABLE static bool unlocks(double translation);

    // The page file for each kind of screen.
    static QString pageFor(Screen::Kind kind);

    Q_INVOKABLE void back();
    Q_INVOKABLE void home();
    // The back chin button: locks on the home screen, otherwise goes back one screen.
    Q_INVOKABLE void chinBack();
    Q_INVOKABLE void openHomeItem(int index);
    // The more page's row `index`.
    Q_INVOKABLE void openMoreItem(int index);
    Q_INVOKABLE void openNowPlaying();
    // The end of the lock screen's slide-away: unlocks with a click, unless something else
    // unlocked the device meanwhile.
    Q_INVOKABLE void finishUnlock();
    // Home, then locked.
    Q_INVOKABLE void lock();

    KeloController& controller() const { return controller_; }

signals:
    void lockedChanged();
    void topChanged();

private:
    void updateTop();

    KeloController& controller_;
    ScreenRef top_;
};

} // namespace kelo
