<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutView</name>
    <message>
        <source>about</source>
        <translation>info</translation>
    </message>
</context>
<context>
    <name>BackButton</name>
    <message>
        <source>back</source>
        <translation>zurück</translation>
    </message>
</context>
<context>
    <name>ClockView</name>
    <message>
        <source>clock</source>
        <translation>uhr</translation>
    </message>
</context>
<context>
    <name>DeviceView</name>
    <message>
        <source>back button</source>
        <translation>zurück-taste</translation>
    </message>
    <message>
        <source>home button</source>
        <translation>start-taste</translation>
    </message>
</context>
<context>
    <name>LockView</name>
    <message>
        <source>unlock</source>
        <translation>entsperren</translation>
    </message>
</context>
<context>
    <name>MoreView</name>
    <message>
        <source>more</source>
        <translation>mehr</translation>
    </message>
</context>
<context>
    <name>MusicView</name>
    <message>
        <source>music</source>
        <translation>musik</translation>
    </message>
</context>
<context>
    <name>NameList</name>
    <message>
        <source>nothing here yet</source>
        <translation>hier ist noch nichts</translation>
    </message>
</context>
<context>
    <name>NowPlayingView</name>
    <message>
        <source>position</source>
        <translation>position</translation>
    </message>
    <message>
        <source>shuffle</source>
        <translation>zufall</translation>
    </message>
    <message>
        <source>previous song</source>
        <translation>vorheriger titel</translation>
    </message>
    <message>
        <source>next song</source>
        <translation>nächster titel</translation>
    </message>
    <message>
        <source>repeat</source>
        <translation>wiederholen</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>lautstärke</translation>
    </message>
    <message>
        <source>now playing</source>
        <translation>läuft gerade</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>settings</source>
        <translation>einstellungen</translation>
    </message>
</context>
<context>
    <name>SongList</name>
    <message>
        <source>shuffle all</source>
        <translation>alle zufällig</translation>
    </message>
    <message>
        <source>no songs</source>
        <translation>keine titel</translation>
    </message>
</context>
<context>
    <name>kelo::AboutText</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Kelo HD
Version %1

A music companion for the desktop, shaped like a 2009 portable media player: it browses your music folder and plays through an MPRIS2 player.</source>
        <translation>Kelo HD
Version %1

Ein Musikbegleiter für den Desktop in der Gestalt eines tragbaren Medienspielers von 2009: Er durchstöbert deinen Musikordner und spielt über einen MPRIS2-Player.</translation>
    </message>
</context>
<context>
    <name>kelo::MenuLayout</name>
    <message>
        <source>About Kelo HD</source>
        <translation>Über Kelo HD</translation>
    </message>
    <message>
        <source>Platinum</source>
        <translation>Platin</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Kelo HD</source>
        <translation>Kelo HD</translation>
    </message>
    <message>
        <source>Hide Kelo HD</source>
        <translation>Kelo HD ausblenden</translation>
    </message>
    <message>
        <source>Quit Kelo HD</source>
        <translation>Kelo HD beenden</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Play / Pause</source>
        <translation>Abspielen / Pause</translation>
    </message>
    <message>
        <source>Next Song</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Previous Song</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Volume Up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume Down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Back (Escape)</source>
        <translation>Zurück (Esc)</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>Device Colour</source>
        <translation>Gerätefarbe</translation>
    </message>
    <message>
        <source>Accent Colour</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Keep on Top</source>
        <translation>Im Vordergrund halten</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Extra Large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <source>Music Player</source>
        <translation>Musikplayer</translation>
    </message>
    <message>
        <source>%1 (not running)</source>
        <translation>%1 (läuft nicht)</translation>
    </message>
    <message>
        <source>Chosen by KELO_PLAYER for this run</source>
        <translation>Für diesen Lauf von KELO_PLAYER gewählt</translation>
    </message>
</context>
<context>
    <name>kelo::MusicHub</name>
    <message>
        <source>albums</source>
        <translation>alben</translation>
    </message>
    <message>
        <source>artists</source>
        <translation>interpreten</translation>
    </message>
    <message>
        <source>playlists</source>
        <translation>playlists</translation>
    </message>
    <message>
        <source>songs</source>
        <translation>titel</translation>
    </message>
    <message>
        <source>genres</source>
        <translation>genres</translation>
    </message>
</context>
<context>
    <name>kelo::MusicRules</name>
    <message>
        <source>loading your music…</source>
        <translation>deine musik wird geladen…</translation>
    </message>
    <message>
        <source>can&apos;t read your music library</source>
        <translation>deine mediathek ist nicht lesbar</translation>
    </message>
</context>
<context>
    <name>kelo::NowPlayingModel</name>
    <message>
        <source>nothing playing. pick something from music.</source>
        <translation>nichts läuft. wähle etwas in musik.</translation>
    </message>
    <message>
        <source>allow Kelo HD to talk to org.mpris.MediaPlayer2.* in its sandbox › permissions › session bus.</source>
        <translation>erlaube Kelo HD in seiner Sandbox › Berechtigungen › Sitzungsbus, mit org.mpris.MediaPlayer2.* zu sprechen.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t running. start it, or pick another player.</source>
        <translation>%1 läuft nicht. starte es oder wähle einen anderen player.</translation>
    </message>
</context>
<context>
    <name>kelo::SettingValues</name>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>one</source>
        <translation>eins</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>orange</source>
        <translation>orange</translation>
    </message>
    <message>
        <source>magenta</source>
        <translation>magenta</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blau</translation>
    </message>
    <message>
        <source>green</source>
        <translation>grün</translation>
    </message>
    <message>
        <source>red</source>
        <translation>rot</translation>
    </message>
    <message>
        <source>platinum</source>
        <translation>platin</translation>
    </message>
    <message>
        <source>black</source>
        <translation>schwarz</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
</context>
<context>
    <name>kelo::SettingsRows</name>
    <message>
        <source>shuffle</source>
        <translation>zufall</translation>
    </message>
    <message>
        <source>repeat</source>
        <translation>wiederholen</translation>
    </message>
    <message>
        <source>accent colour</source>
        <translation>akzentfarbe</translation>
    </message>
    <message>
        <source>device colour</source>
        <translation>gerätefarbe</translation>
    </message>
    <message>
        <source>click sounds</source>
        <translation>klicktöne</translation>
    </message>
    <message>
        <source>haptics</source>
        <translation>haptik</translation>
    </message>
    <message>
        <source>lock</source>
        <translation>sperren</translation>
    </message>
</context>
<context>
    <name>kelo::SpokenTexts</name>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>now playing: %1</source>
        <translation>es läuft: %1</translation>
    </message>
    <message>
        <source>paused: %1</source>
        <translation>pausiert: %1</translation>
    </message>
    <message>
        <source>%1, %2.</source>
        <translation>%1, %2.</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>pause</translation>
    </message>
    <message>
        <source>play</source>
        <translation>abspielen</translation>
    </message>
    <message>
        <source>home</source>
        <translation>start</translation>
    </message>
    <message>
        <source>now playing</source>
        <translation>läuft gerade</translation>
    </message>
</context>
<context>
    <name>kelo::SystemPages</name>
    <message>
        <source>music</source>
        <translation>musik</translation>
    </message>
    <message>
        <source>albums artists playlists songs genres</source>
        <translation>alben interpreten playlists titel genres</translation>
    </message>
    <message>
        <source>videos</source>
        <translation>videos</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>bilder</translation>
    </message>
    <message>
        <source>by date by folder</source>
        <translation>nach datum nach ordner</translation>
    </message>
    <message>
        <source>radio</source>
        <translation>radio</translation>
    </message>
    <message>
        <source>marketplace</source>
        <translation>marktplatz</translation>
    </message>
    <message>
        <source>social</source>
        <translation>soziales</translation>
    </message>
    <message>
        <source>more</source>
        <translation>mehr</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>einstellungen</translation>
    </message>
    <message>
        <source>clock</source>
        <translation>uhr</translation>
    </message>
    <message>
        <source>about</source>
        <translation>info</translation>
    </message>
    <message>
        <source>this kelo has no videos. it only plays what&apos;s in your music app.</source>
        <translation>dieser kelo hat keine videos. er spielt nur, was in deiner musik-app ist.</translation>
    </message>
    <message>
        <source>no pictures on this kelo.</source>
        <translation>keine bilder auf diesem kelo.</translation>
    </message>
    <message>
        <source>no signal. the antenna is imaginary.</source>
        <translation>kein empfang. die antenne ist nur eingebildet.</translation>
    </message>
    <message>
        <source>the kelo marketplace closed in 2015. your music lives in the music app now.</source>
        <translation>der kelo-marktplatz hat 2015 geschlossen. deine musik wohnt jetzt in der musik-app.</translation>
    </message>
    <message>
        <source>no friends here. it&apos;s a kelo.</source>
        <translation>keine freunde hier. es ist ein kelo.</translation>
    </message>
    <message>
        <source>TAP OR SWIPE UP TO UNLOCK</source>
        <translation>tippen oder hochwischen zum entsperren</translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <translation>%1 · %2 · %3</translation>
    </message>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation>
            <numerusform>%n titel</numerusform>
            <numerusform>%n titel</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n artist(s)</source>
        <translation>
            <numerusform>%n interpret</numerusform>
            <numerusform>%n interpreten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n album(s)</source>
        <translation>
            <numerusform>%n album</numerusform>
            <numerusform>%n alben</numerusform>
        </translation>
    </message>
    <message>
        <source>A tribute to the 2009 Kelo HD. It plays whatever %1 plays, and reads your library to browse it.</source>
        <translation>Eine Hommage an den Kelo HD von 2009. Er spielt, was %1 spielt, und liest deine Mediathek, damit du darin stöbern kannst.</translation>
    </message>
</context>
</TS>
