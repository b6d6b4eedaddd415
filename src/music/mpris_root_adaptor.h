/*
 * Describes the player to D-Bus clients through fixed answers and passes a quit request on to a
 * callback, its only state. The properties are reached by name through Qt's meta-object system.
 * The introspection text is written by hand, so a changed property or method has to be changed
 * there too.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <functional>

namespace kelo {

// org.mpris.MediaPlayer2 on /org/mpris/MediaPlayer2. UI thread only.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.mpris.MediaPlayer2\">\n"
                "    <method name=\"Raise\"/>\n"
                "    <method name=\"Quit\"/>\n"
                "    <property name=\"CanQuit\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanRaise\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"HasTrackList\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"Identity\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"DesktopEntry\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"SupportedUriSchemes\" type=\"as\" access=\"read\"/>\n"
                "    <property name=\"SupportedMimeTypes\" type=\"as\" access=\"read\"/>\n"
                "  </interface>\n")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // `quit` runs when a caller asks the player to quit.
    MprisRootAdaptor(QObject* parent, std::function<void()> quit);

    bool canQuit() const { return true; }
    // Goes with the empty Raise() below; the two have to change together.
    bool canRaise() const { return false; }
    // Tells clients that the same object also offers the TrackList interface, which
    // MprisTrackListAdaptor implements.
    bool hasTrackList() const { return true; }
    QString identity() const { return QStringLiteral("Kelo Music"); }
    // The installed kelo-hd.desktop, so that media controls show Kelo HD's name and icon.
    QString desktopEntry() const { return QStringLiteral("kelo-hd"); }
    // Only local files are announced, in line with PlaybackEngine, which turns paths into file
    // URIs.
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const;

public slots:
    // Stays callable because the interface lists it; a call succeeds without effect, as CanRaise
    // false announces.
    void Raise() {}
    void Quit() {
        // Calling an empty std::function would throw std::bad_function_call, so without a callback
        // the request does nothing.
        if (quit_) quit_();
    }

private:
    std::function<void()> quit_;
};

} // namespace kelo
