/*
 * Describes the Player interface to QtDBus in three places that have to agree: the introspection
 * XML that clients read, the Q_PROPERTY table that ties property names to getters, and the slots
 * and signal that carry the calls. The XML is written by hand and is used in place of a generated
 * one, so a changed member needs the same change there. LoopStatus, Rate, Shuffle and Volume are
 * readwrite in the XML but have no WRITE in the table, because sets go through writable().
 */
#pragma once

#include "music/mpris_properties.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QHash>
#include <QVariantMap>

namespace kelo {

// A forward declaration is enough, as this header only uses references to the class.
class PlayerService;

// org.mpris.MediaPlayer2.Player on /org/mpris/MediaPlayer2, a thin face of PlayerService.
// Errors are replied through the QDBusContext of the parent, which QtDBus fills for adaptor calls.
// UI thread only.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.mpris.MediaPlayer2.Player\">\n"
                "    <method name=\"Next\"/>\n"
                "    <method name=\"Previous\"/>\n"
                "    <method name=\"Pause\"/>\n"
                "    <method name=\"PlayPause\"/>\n"
                "    <method name=\"Stop\"/>\n"
                "    <method name=\"Play\"/>\n"
                "    <method name=\"Seek\">\n"
                "      <arg name=\"Offset\" type=\"x\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"SetPosition\">\n"
                "      <arg name=\"TrackId\" type=\"o\" direction=\"in\"/>\n"
                "      <arg name=\"Position\" type=\"x\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"OpenUri\">\n"
                "      <arg name=\"Uri\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <signal name=\"Seeked\">\n"
                "      <arg name=\"Position\" type=\"x\"/>\n"
                "    </signal>\n"
                "    <property name=\"PlaybackStatus\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"LoopStatus\" type=\"s\" access=\"readwrite\"/>\n"
                "    <property name=\"Rate\" type=\"d\" access=\"readwrite\"/>\n"
                "    <property name=\"Shuffle\" type=\"b\" access=\"readwrite\"/>\n"
                "    <property name=\"Metadata\" type=\"a{sv}\" access=\"read\"/>\n"
                "    <property name=\"Volume\" type=\"d\" access=\"readwrite\"/>\n"
                "    <property name=\"Position\" type=\"x\" access=\"read\">\n"
                "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"false\"/>\n"
                "    </property>\n"
                "    <property name=\"MinimumRate\" type=\"d\" access=\"read\"/>\n"
                "    <property name=\"MaximumRate\" type=\"d\" access=\"read\"/>\n"
                "    <property name=\"CanGoNext\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanGoPrevious\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanPlay\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanPause\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanSeek\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"CanControl\" type=\"b\" access=\"read\">\n"
                "      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"false\"/>\n"
                "    </property>\n"
                "  </interface>\n")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(bool Shuffle READ shuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    // The parent owns the adaptor and deletes it; the service is only referred to and must outlive
    // it.
    MprisPlayerAdaptor(QObject* parent, PlayerService& service);

    // LoopStatus, Rate, Shuffle and Volume, which callers set through MprisProperties.
    QHash<QString, MprisProperties::Writable> writable() const;

    // The getters that forward ask the service on each read and cache nothing, so there is no copy
    // here to keep up to date.
    QString playbackStatus() const;
    QString loopStatus() const;
    // Serves Rate, MinimumRate and MaximumRate alike, so clients see a range from 1.0 to 1.0,
    // which means no speed control. Whatever setRate() answers to a write, Rate still reads 1.0.
    double rate() const { return 1.0; }
    bool shuffle() const;
    // Goes out as a{sv}, so each value must be of a type that QtDBus can marshal.
    QVariantMap metadata() const;
    double volume() const;
    // Changes constantly during playback, which is why the XML marks it as sending no change
    // signal. Clients read it when they need it and learn of jumps from Seeked.
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    // Constant, so the XML marks it as sending no change signal either.
    bool canControl() const { return true; }

public slots:
    // QtDBus finds the slot for a call by its name and argument types, hence the capitals.
    // Renaming a slot still compiles but breaks the clients that call it.
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    // QDBusObjectPath gives the argument the D-Bus type o that the XML declares; a QString would
    // make it s, and calls would no longer match.
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    // The one slot that sends an error reply itself; the others finish without a verdict.
    void OpenUri(const QString& Uri);

signals:
    // Emitted through the connection made in the constructor, not by a method of this class.
    void Seeked(qlonglong Position);

private:
    // Not owned. Being a reference, it lets the const method writable() hand out setters that
    // change the service.
    PlayerService& service_;
};

} // namespace kelo
