#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

namespace kelo {

class DefaultsStore;

// The user's persistent choices: the five of the device, and the music player it drives. Every
// assignment publishes the value (changed(), then
// the value, then the property's own signal) and then writes it to the store at once, also
// when it did not change. UI thread only.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(Shell shell READ shell WRITE setShell NOTIFY shellChanged)
    Q_PROPERTY(Accent accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool clickSound READ clickSound WRITE setClickSound NOTIFY clickSoundChanged)
    Q_PROPERTY(bool haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(QString player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    // The device body's colour.
    enum class Shell { platinum, black };
    Q_ENUM(Shell)
    // The highlight colour of the device's user interface.
    enum class Accent { orange, magenta, blue, green, red };
    Q_ENUM(Accent)

    // Reads the values from `store`, which must outlive this object; never writes.
    explicit AppSettings(DefaultsStore& store, QObject* parent = nullptr);

    // The process's instance, on the store at DefaultsStore::defaultPath(), made on first use.
    static AppSettings& shared();

    Shell shell() const { return shell_; }
    Accent accent() const { return accent_; }
    bool clickSound() const { return clickSound_; }
    bool haptics() const { return haptics_; }
    double scale() const { return scale_; }
    // The MPRIS2 player chosen in the menu, the name after "org.mpris.MediaPlayer2." as stored
    // under "player"; empty when none was chosen (or what is stored is not a text).
    const QString& player() const { return player_; }

    void setShell(Shell shell);
    void setAccent(Accent accent);
    void setClickSound(bool on);
    void setHaptics(bool on);
    void setScale(double scale);
    void setPlayer(const QString& player);

signals:
    // Announced before any property changes.
    void changed();
    void shellChanged();
    void accentChanged();
    void clickSoundChanged();
    void hapticsChanged();
    void scaleChanged();
    void playerChanged();

private:
    DefaultsStore& store_;
    Shell shell_;
    Accent accent_;
    bool clickSound_;
    bool haptics_;
    double scale_;
    QString player_;
};

using Shell = AppSettings::Shell;
using Accent = AppSettings::Accent;

// Every case, in order.
const QList<Shell>& allShells();
const QList<Accent>& allAccents();

// Raw values ("platinum", "black"; "orange", "magenta", ...) and back; any other text, or a
// different case, gives no value.
QString rawValue(Shell shell);
QString rawValue(Accent accent);
std::optional<Shell> shellFromRawValue(QStringView raw);
std::optional<Accent> accentFromRawValue(QStringView raw);

// The three stops of the gradient filling the device body.
QList<QColor> chinColors(Shell shell);
// The three stops of the gradient stroking the device body's edge.
QList<QColor> rimColors(Shell shell);
QColor accentColor(Accent accent);
// The grey text colour of the device's pages.
QColor keloGray();

} // namespace kelo
