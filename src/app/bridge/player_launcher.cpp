/*
 * Answers whether the chosen player owns its bus name, and starts the default player's program.
 * isRunning replies from running_ when that is known; otherwise callers share the promise in
 * waiting_ while ask questions the bus. answer stores the result and releases them, and from then
 * on the service watcher keeps running_ current. usePlayer raises generation_, which makes late
 * replies about the previous player void.
 */
#include "app/bridge/player_launcher.h"

#include "app/common/when_finished.h"
#include "platform/music_app/music_application.h"
#include "platform/music_app/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>

namespace kelo {

namespace {

constexpr int nameOwnerTimeoutMs = 1000;

// Directories often carry the execute bit too, hence the test for a file.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

MprisPlayerLauncher::MprisPlayerLauncher(QString player) : player_(std::move(player)) {}

MprisPlayerLauncher::~MprisPlayerLauncher() {
    // A promise destroyed unfinished would cancel its future, leaving the callers without a
    // result.
    if (waiting_) {
        waiting_->addResult(false);
        waiting_->finish();
    }
}

QFuture<bool> MprisPlayerLauncher::isRunning() {
    if (running_) return QtFuture::makeReadyFuture(*running_);
    // Later callers join the wait already open, so the time limit runs from the first of them.
    if (!waiting_) {
        waiting_ = std::make_shared<QPromise<bool>>();
        waiting_->start();
        QTimer::singleShot(answerLimitMs, this, [this, promise = waiting_] {
            // If the wait was answered, or a newer one has begun, this timer has nothing to end.
            // On a real timeout running_ stays unset, since false was only a guess.
            if (waiting_ != promise) return;
            waiting_.reset();
            promise->addResult(false);
            promise->finish();
        });
    }
    // Taken before ask, because an answer empties waiting_.
    QFuture<bool> future = waiting_->future();
    ask();
    return future;
}

void MprisPlayerLauncher::usePlayer(const QString& player) {
    if (player == player_) return;
    player_ = player;
    ++generation_;
    watcher_.reset();
    running_.reset();
    // The old question may still be in flight; clearing this lets the new player's question go out
    // at once.
    asking_ = false;
    // Callers who were already waiting get the answer for the new player, still within their first
    // time limit.
    if (waiting_) ask();
}

void MprisPlayerLauncher::ask() {
    if (asking_) return;
    asking_ = true;
    const int generation = generation_;
    whenFinished(
        music_app::SessionBus::ready(), this, [this, generation](const std::optional<bool>& bus) {
            // A stale callback leaves asking_ alone, as it may now belong to the newer question.
            if (generation != generation_) return;
            if (!bus.value_or(false)) {
                // Without a bus no player can ever be reached.
                asking_ = false;
                answer(false);
                return;
            }
            const QString service = music_app::MusicApplication::serviceName(player_);
            QDBusConnection connection = QDBusConnection::sessionBus();
            if (!watcher_) {
                // Watching first, so that no change between the question and its answer is missed.
                watcher_ = std::make_unique<QDBusServiceWatcher>(
                    service, connection, QDBusServiceWatcher::WatchForOwnerChange);
                // The new owner is empty when the name is given up, so a player's exit answers
                // false and its start true.
                connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                        [this](const QString&, const QString&, const QString& newOwner) {
                            answer(!newOwner.isEmpty());
                        });
            }
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            call << service;
            auto* pending =
                new QDBusPendingCallWatcher(connection.asyncCall(call, nameOwnerTimeoutMs), this);
            connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, generation] {
                pending->deleteLater();
                if (generation != generation_) return;
                asking_ = false;
                // Unanswered, the callers' waits end at their bound and the next call asks again.
                const QDBusPendingReply<bool> reply = *pending;
                if (reply.isValid()) answer(reply.value());
            });
        });
}

void MprisPlayerLauncher::answer(bool running) {
    // Stored, and waiting_ emptied, before the promise finishes, so a continuation that calls
    // isRunning again gets this answer at once. With nobody waiting, an owner change only updates
    // running_.
    running_ = running;
    if (auto promise = std::exchange(waiting_, nullptr)) {
        promise->addResult(running);
        promise->finish();
    }
}

std::optional<MusicError> MprisPlayerLauncher::launch() {
    // The code is the one MusicBridge::run looks for in script errors.
    if (player_ != QLatin1String(defaultPlayer))
        return MusicError{-600, QStringLiteral("The player \"%1\" isn't running").arg(player_),
                          true};
    const QString program = findMusicProgram();
    if (program.isEmpty()) return MusicError{-1, QStringLiteral("Couldn't find kelo-music"), true};
    // Success means only that the process started; its bus name may appear later, so the caller
    // has to probe.
    if (!QProcess::startDetached(program, {}))
        return MusicError{-1, QStringLiteral("Couldn't launch %1").arg(program), true};
    return std::nullopt;
}

QString MprisPlayerLauncher::findMusicProgram() {
    // Tried in order: the environment's path, the application's own folder, then PATH. An
    // environment path that is not an executable file is passed over silently, and an empty result
    // means none was found.
    const QString fromEnvironment = qEnvironmentVariable("KELO_MUSIC_BIN");
    if (!fromEnvironment.isEmpty() && isExecutableFile(fromEnvironment)) return fromEnvironment;
    // applicationDirPath needs an application object.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kelo-music"));
        if (isExecutableFile(beside)) return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("kelo-music"));
}

} // namespace kelo
