/*
 * Exercises a JSON settings store through real files in temporary folders. Most tests put a file,
 * folder or fault in place, build a store on that path, write through it, and then compare three
 * things: the store's values in memory, its last error, and the bytes on disk read without the
 * store. Two rules run through them: reading changes nothing on disk, and a failed write keeps the
 * new value in memory while the old file stays. Later tests cover numbered copies of corrupt
 * files, two stores sharing one file, and a disk with no room left.
 */
#include "platform/defaults/defaults_store.h"
#include "platform/library/unprivileged_rerun.h"
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo {
namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file, so
// tests that must tell these apart also check that the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, as WriteOnly truncates. The file is closed when the helper returns,
// so a store built on the next line sees all the bytes. A failed assertion here ends the helper,
// not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Parses the file without the store, so that a mistake in the store's own reading cannot hide one
// in its writing. Bytes that are not a JSON object give an empty object.
QJsonObject storedObject(const QString& path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}

class DefaultsStoreTest : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initializer uses it. The folder and its content are
    // removed when the test ends.
    QTemporaryDir dir_;
    // The folder kelo does not exist at the start. A test that places a file there by hand has to
    // make the folder first.
    QString path_ = dir_.filePath(QStringLiteral("kelo/defaults.json"));
};

// A first run is not an error: a missing file gives no values and an empty lastError(), unlike the
// bad files below. Building a store must make neither the file nor its folder.
TEST_F(DefaultsStoreTest, MissingFileReadsEmptyAndIsNotCreated) {
    const DefaultsStore store(path_);
    EXPECT_TRUE(store.values().isEmpty());
    EXPECT_TRUE(store.value(QStringLiteral("shell")).isUndefined());
    EXPECT_TRUE(store.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(path_));
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("kelo"))).exists());
}

TEST_F(DefaultsStoreTest, BadFilesReadEmptyAndAreLeftAlone) {
    // Some cases are broken JSON, others are sound JSON whose top level is not an object, such as
    // 42 or an array. Both kinds count as bad. The case starting with a zero byte needs its length
    // of 5 spelled out, because a plain C string would end at that byte.
    const QByteArray cases[] = {
        "",
        "{",
        "{\"shell\": \"black\",",
        "[\"shell\", \"black\"]",
        "\"black\"",
        "42",
        "null",
        QByteArray("\x00\xff\xfe{}", 5),
        "{\"shell\": \"black\"} trailing",
    };
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("kelo"))));
    for (const QByteArray& bytes : cases) {
        writeAll(path_, bytes);
        const DefaultsStore store(path_);
        EXPECT_TRUE(store.values().isEmpty()) << bytes.toStdString();
        EXPECT_FALSE(store.lastError().isEmpty()) << bytes.toStdString();
        // Building the store is a read, so the bad bytes stay exactly as they were and no copy is
        // put beside them. Copies belong to the first write.
        EXPECT_EQ(readAll(path_), bytes);
        EXPECT_FALSE(QFile::exists(path_ + QStringLiteral(".corrupt")));
    }
}

TEST_F(DefaultsStoreTest, UnreadablePathsReadEmptyAndAreNeverWrittenOver) {
    // A folder or a pipe where the file should be cannot be read, even by root; reading the
    // pipe must not block.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("kelo"))));
    const QString pipe = dir_.filePath(QStringLiteral("kelo/pipe.json"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A store that opened it like a plain file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir_.filePath(QStringLiteral("kelo/folder.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {pipe, folder}) {
        DefaultsStore store(path);
        EXPECT_TRUE(store.values().isEmpty());
        EXPECT_FALSE(store.lastError().isEmpty());
        // The write is refused, yet the value is kept for this run, so the next line reads it back
        // from the same store.
        EXPECT_FALSE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")));
        EXPECT_EQ(store.value(QStringLiteral("shell")), QJsonValue(QStringLiteral("black")));
        // A store that wrote a new file and renamed it over the path would turn the pipe into a
        // regular file; this catches it.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(DefaultsStoreTest, WritesKeepTypesAndUnknownKeys) {
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("kelo"))));
    // The test sets none of these three keys. They stand for settings the writer does not know,
    // and each must survive the three writes below, nested values included.
    writeAll(path_, R"({"shell": "black", "windowFrame": [1, 2, 3], "other": {"a": 1}})");
    DefaultsStore store(path_);
    EXPECT_TRUE(store.setValue(QStringLiteral("clickSound"), false));
    EXPECT_TRUE(store.setValue(QStringLiteral("scale"), 1.25));
    EXPECT_TRUE(store.setValue(QStringLiteral("accent"), QStringLiteral("blue")));

    const QJsonObject stored = storedObject(path_);
    EXPECT_EQ(stored.value(QStringLiteral("shell")), QJsonValue(QStringLiteral("black")));
    EXPECT_EQ(stored.value(QStringLiteral("windowFrame")).toArray().size(), 3);
    EXPECT_EQ(stored.value(QStringLiteral("other")).toObject().value(QStringLiteral("a")), 1);
    // The type is checked apart from the value, since toBool() also returns false for a value that
    // is no boolean at all.
    EXPECT_TRUE(stored.value(QStringLiteral("clickSound")).isBool());
    EXPECT_FALSE(stored.value(QStringLiteral("clickSound")).toBool());
    EXPECT_TRUE(stored.value(QStringLiteral("scale")).isDouble());
    EXPECT_EQ(stored.value(QStringLiteral("scale")).toDouble(), 1.25);
    EXPECT_EQ(stored.value(QStringLiteral("accent")), QJsonValue(QStringLiteral("blue")));

    // A second store on the file, as in the next run, reads the same.
    const DefaultsStore next(path_);
    // Compares everything the two stores hold, so a value that changed on its way through the file
    // would show up here.
    EXPECT_EQ(next.values(), store.values());
    // Nothing but the file is left behind in its folder.
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("kelo"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("defaults.json")});
}

TEST_F(DefaultsStoreTest, FirstWriteCreatesTheFolder) {
    // Three levels of folders are missing, so making just the last one would not be enough.
    const QString deep = dir_.filePath(QStringLiteral("a/b/c/defaults.json"));
    DefaultsStore store(deep);
    EXPECT_TRUE(store.setValue(QStringLiteral("haptics"), true));
    EXPECT_EQ(storedObject(deep).value(QStringLiteral("haptics")), QJsonValue(true));
}

TEST_F(DefaultsStoreTest, FailedWriteKeepsTheValueInMemory) {
    // The folder cannot be made: a plain file stands where it should be.
    writeAll(dir_.filePath(QStringLiteral("kelo")), "not a folder");
    DefaultsStore store(path_);
    // The folder cannot be made, so nothing reaches the disk. The caller learns this from the
    // result and lastError(), while the value still holds for this run.
    EXPECT_FALSE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(store.value(QStringLiteral("shell")), QJsonValue(QStringLiteral("black")));
    EXPECT_EQ(readAll(dir_.filePath(QStringLiteral("kelo"))), "not a folder");

    // The file's place is taken by a folder: the write fails and the folder stays.
    QTemporaryDir other;
    const QString blocked = other.filePath(QStringLiteral("defaults.json"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // Here the parent folder is fine and the target itself is the obstacle, which takes the
    // failure to a later step than in the first half.
    DefaultsStore blockedStore(blocked);
    EXPECT_FALSE(blockedStore.setValue(QStringLiteral("scale"), 2.0));
    EXPECT_EQ(blockedStore.value(QStringLiteral("scale")), QJsonValue(2.0));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(DefaultsStoreTest, CorruptFileIsReplacedOnlyByAWrite) {
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("kelo"))));
    const QString copy = path_ + QStringLiteral(".corrupt.1");
    // A copy kept by an older version stays as it is.
    const QString unnumbered = path_ + QStringLiteral(".corrupt");
    writeAll(unnumbered, "older");
    writeAll(path_, "{ torn");
    DefaultsStore store(path_);
    EXPECT_EQ(readAll(path_), "{ torn");
    // No copy yet: the store has read the torn file but has not replaced it.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")));
    EXPECT_EQ(storedObject(path_),
              (QJsonObject{{QStringLiteral("shell"), QStringLiteral("black")}}));
    // The bad file left an error when it was read, and the successful write clears it.
    EXPECT_TRUE(store.lastError().isEmpty());
    // What the write replaced is kept beside it, and only once.
    EXPECT_EQ(readAll(copy), "{ torn");
    // By now the file is sound, so this write has nothing to keep. A second copy would mean the
    // store still took the file for corrupt.
    EXPECT_TRUE(store.setValue(QStringLiteral("scale"), 2.0));
    EXPECT_EQ(readAll(copy), "{ torn");
    EXPECT_FALSE(QFile::exists(path_ + QStringLiteral(".corrupt.2")));
    EXPECT_EQ(readAll(unnumbered), "older");
}

TEST_F(DefaultsStoreTest, EachCorruptFileGetsACopyOfItsOwnAndTheNewestFiveAreKept) {
    const QString folder = dir_.filePath(QStringLiteral("kelo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Something that is no copy holds the first copy's name: it is passed over and left.
    ASSERT_TRUE(QDir().mkpath(path_ + QStringLiteral(".corrupt.1")));
    writeAll(path_ + QStringLiteral(".corrupt.x"), "not a copy");
    // Seven contents that are all unusable, either broken or not an object, and all different, so
    // that each copy can be matched to the fault it came from.
    const QByteArray faults[] = {"{ one", "[2]", "three", "{\"four\":", "5", "null", "{ seven"};
    for (const QByteArray& fault : faults) {
        writeAll(path_, fault);
        // A new store each time, as in seven runs that each find a damaged file. The write must
        // succeed, because it is what makes the copy.
        DefaultsStore store(path_);
        ASSERT_TRUE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")))
            << fault.toStdString();
    }
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Number 1 is taken by the folder, so the seven faults get the numbers 2 to 8. With five kept,
    // 2 and 3 are gone and 4 to 8 remain. The folder and the name ending in x do not count towards
    // the five and are not removed. The list relies on entryList() sorting by name.
    EXPECT_EQ(names, (QStringList{"defaults.json", "defaults.json.corrupt.1",
                                  "defaults.json.corrupt.4", "defaults.json.corrupt.5",
                                  "defaults.json.corrupt.6", "defaults.json.corrupt.7",
                                  "defaults.json.corrupt.8", "defaults.json.corrupt.x"}));
    // Copy N holds fault N - 2 (the first number is taken), each as it was.
    for (int n = 4; n <= 8; ++n)
        EXPECT_EQ(readAll(path_ + QStringLiteral(".corrupt.%1").arg(n)), faults[n - 2]) << n;
    EXPECT_TRUE(QFileInfo(path_ + QStringLiteral(".corrupt.1")).isDir());
    EXPECT_EQ(readAll(path_ + QStringLiteral(".corrupt.x")), "not a copy");
}

TEST_F(DefaultsStoreTest, CorruptFileIsNotReplacedWhenNoCopyCanBeKept) {
    // A name so long that a copy's name beside it is longer than a file name may be.
    const QString folder = dir_.filePath(QStringLiteral("kelo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name has 243 + 5 = 248 characters. With .corrupt.1 added it would be 258, above the
    // usual limit of 255, while .lock gives 253 and still fits. So the lock can be taken and the
    // copy is the step that fails.
    const QString path = folder + u'/' + QString(243, QLatin1Char('d')) + QStringLiteral(".json");
    writeAll(path, "[\"not an object\"]");
    DefaultsStore store(path);
    EXPECT_FALSE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")));
    // The message must name the real reason, as a plain write error would not tell why the file
    // was left alone.
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("cannot keep a copy")))
        << store.lastError().toStdString();
    EXPECT_EQ(store.value(QStringLiteral("shell")), QJsonValue(QStringLiteral("black")));
    EXPECT_EQ(readAll(path), "[\"not an object\"]");
    // The settings file is the sole entry, so the failed attempt left no lock, copy or temporary
    // file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(DefaultsStoreTest, AnUnreadableFolderIsSaidAtOnceAndNotBlamedOnTheLock) {
    // Root can read a folder whatever its permissions, so the fault could not be set up. The child
    // process runs this same test as another user, skips this branch, and reports through its exit
    // status.
    if (geteuid() == 0) {
        const testing::UnprivilegedRun run = testing::rerunCurrentTestUnprivileged();
        if (!run.ran) GTEST_SKIP() << run.why.toStdString();
        // A child ended by a signal counts as run but keeps the status -1, so a crash fails here
        // too.
        EXPECT_EQ(run.status, 0) << "the same test as an unprivileged user";
        return;
    }
    const QString folder = dir_.filePath(QStringLiteral("kelo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeAll(path_, R"({"shell": "black"})");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0), 0);
    // Static because the message handler is a plain function pointer and its lambda cannot
    // capture. It outlives a single run of the test, hence the clear() when tests are repeated in
    // one process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    {
        DefaultsStore store(path_);
        EXPECT_TRUE(store.values().isEmpty());
        // One warning already from the constructor, before any write: the user hears at once that
        // nothing will be saved.
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains("the settings folder " + folder + " cannot be read"))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains("none is saved this run")) << warnings[0].toStdString();
        EXPECT_FALSE(store.setValue(QStringLiteral("accent"), QStringLiteral("blue")));
        EXPECT_TRUE(store.lastError().contains("cannot be read"))
            << store.lastError().toStdString();
        // Without access to the folder the lock file cannot be made either. The message must name
        // the folder and not this consequence.
        EXPECT_FALSE(store.lastError().contains("lock")) << store.lastError().toStdString();
    }
    qInstallMessageHandler(previous);
    // Access has to come back before the file can be checked below, and before the temporary
    // folder can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_EQ(storedObject(path_),
              (QJsonObject{{QStringLiteral("shell"), QStringLiteral("black")}}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"defaults.json"});
}

TEST_F(DefaultsStoreTest, AWriteChangesOnlyItsOwnKeysOfTheFileAsItIsNow) {
    // Two stores on one file, as in a running window and a snapshot run started after it.
    DefaultsStore window(path_);
    DefaultsStore other(path_);
    ASSERT_TRUE(window.setValue(QStringLiteral("scale"), 1.5));
    ASSERT_TRUE(other.setValue(QStringLiteral("shell"), QStringLiteral("black")));
    // This store has not read the shell value the other one wrote. Writing out its own view of the
    // file would drop that key.
    ASSERT_TRUE(window.setValue(QStringLiteral("accent"), QStringLiteral("blue")));
    ASSERT_TRUE(other.setValue(QStringLiteral("scale"), 2.0));
    // The scale is 2.0 because the other store wrote it last. Every key written by either store is
    // present.
    const QJsonObject expected{{QStringLiteral("scale"), 2.0},
                               {QStringLiteral("shell"), QStringLiteral("black")},
                               {QStringLiteral("accent"), QStringLiteral("blue")}};
    EXPECT_EQ(storedObject(path_), expected);
    // The other store also holds accent, which it did not set itself: its last write took in the
    // file as it then was.
    EXPECT_EQ(other.values(), expected);

    // A value whose write failed is written with the next one, over the file as it is then.
    const QString lockPath = path_ + QStringLiteral(".lock");
    {
        QLockFile held(lockPath);
        // Stands in for another process in the middle of a write. The store must give up with an
        // error and leave the file as it is.
        ASSERT_TRUE(held.lock());
        EXPECT_FALSE(window.setValue(QStringLiteral("haptics"), false));
        EXPECT_FALSE(window.lastError().isEmpty());
        EXPECT_EQ(storedObject(path_), expected);
    }
    ASSERT_TRUE(other.setValue(QStringLiteral("clickSound"), false));
    // Writes two keys: the shell, and haptics left over from the failed attempt. The scale stays
    // 2.0, so this store does not bring back its own earlier 1.5, and clickSound from the other
    // store survives.
    ASSERT_TRUE(window.setValue(QStringLiteral("shell"), QStringLiteral("platinum")));
    EXPECT_EQ(storedObject(path_),
              (QJsonObject{{QStringLiteral("scale"), 2.0},
                           {QStringLiteral("shell"), QStringLiteral("platinum")},
                           {QStringLiteral("accent"), QStringLiteral("blue")},
                           {QStringLiteral("haptics"), false},
                           {QStringLiteral("clickSound"), false}}));
    EXPECT_FALSE(QFile::exists(lockPath));
}

TEST(DefaultsStoreFullDisk, AWriteLandsWhollyOrChangesNoFile) {
    testing::SmallTmpfs disk(16 * testing::SmallTmpfs::pageSize());
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.error().toStdString();
    }
    const QString folder = disk.filePath(QStringLiteral("kelo"));
    const QString path = folder + QStringLiteral("/defaults.json");
    // Number 1 is already in use, so a copy made during the test has to become number 2.
    const QString older = path + QStringLiteral(".corrupt.1");
    const QString copy = path + QStringLiteral(".corrupt.2");
    const QStringList bothFiles{QStringLiteral("defaults.json"),
                                QStringLiteral("defaults.json.corrupt.1")};
    const QStringList withCopy = bothFiles + QStringList{QStringLiteral("defaults.json.corrupt.2")};
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray torn = "{ torn";
    // Every amount of free space from none to enough, for a small and a two-page file, over a
    // sound and over a corrupt file: each write either lands whole or leaves both files as they
    // were.
    for (const QByteArray& stored : {QByteArray(R"({"shell": "black"})"), torn}) {
        // The second value is one and a half pages long, so its file needs two pages and can run
        // out of space halfway through.
        for (const QString& value :
             {QStringLiteral("platinum"),
              QString(int(testing::SmallTmpfs::pageSize() * 3 / 2), QLatin1Char('x'))}) {
            for (int freePages = 0; freePages <= 5; ++freePages) {
                SCOPED_TRACE(stored.toStdString() + ", " + std::to_string(value.size()) +
                             " characters, free pages: " + std::to_string(freePages));
                // Room is needed first, so that the two files below can be set up in full.
                // Removing the copy frees number 2 for the next round.
                disk.emptyFiller();
                QFile::remove(copy);
                writeAll(path, stored);
                writeAll(older, "older");
                // Built while there is still room, so the shortage set up next meets the write and
                // not the reading.
                DefaultsStore store(path);
                ASSERT_TRUE(disk.leaveFree(freePages));
                const bool written = store.setValue(QStringLiteral("shell"), value);
                // With no free page the write has to fail, which also shows that the disk is
                // really full. For the other amounts either outcome is accepted and just its
                // consequences are checked.
                if (freePages == 0) {
                    EXPECT_FALSE(written);
                }
                EXPECT_EQ(store.value(QStringLiteral("shell")), QJsonValue(value));
                // The copy is expected when a corrupt file was really replaced. After a failure
                // the list must hold the two old files alone, so a half-written copy, temporary
                // file or lock fails here.
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                          written && stored == torn ? withCopy : bothFiles);
                EXPECT_EQ(readAll(older), "older");
                if (written) {
                    EXPECT_EQ(storedObject(path).value(QStringLiteral("shell")), QJsonValue(value));
                    if (stored == torn) {
                        EXPECT_EQ(readAll(copy), torn);
                    }
                } else {
                    EXPECT_FALSE(store.lastError().isEmpty());
                    EXPECT_EQ(readAll(path), stored);
                }

                // With room again the same store writes, and keeps a corrupt file's bytes whole.
                disk.emptyFiller();
                // Sets another key on purpose: the shell value from a failed first write must
                // reach the file along with it.
                EXPECT_TRUE(store.setValue(QStringLiteral("scale"), 2.0));
                EXPECT_EQ(storedObject(path).value(QStringLiteral("shell")), QJsonValue(value));
                EXPECT_EQ(readAll(older), "older");
                // Holds whether the first or the second write replaced the corrupt file. Over a
                // sound file no copy may appear at all.
                EXPECT_EQ(QFile::exists(copy), stored == torn);
                if (stored == torn) {
                    EXPECT_EQ(readAll(copy), torn);
                }
            }
        }
    }
}

TEST_F(DefaultsStoreTest, WriteReplacesTheFileRatherThanRewritingIt) {
    // A hard link to the old file keeps the old content when the file is replaced whole; a
    // write in place would change both.
    DefaultsStore store(path_);
    ASSERT_TRUE(store.setValue(QStringLiteral("shell"), QStringLiteral("black")));
    const QString link = dir_.filePath(QStringLiteral("old.json"));
    // The link is placed outside the kelo folder but in the same temporary folder, since hard
    // links cannot cross file systems.
    ASSERT_EQ(::link(QFile::encodeName(path_).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray before = readAll(path_);
    ASSERT_TRUE(store.setValue(QStringLiteral("shell"), QStringLiteral("platinum")));
    EXPECT_EQ(readAll(link), before);
    EXPECT_EQ(storedObject(path_).value(QStringLiteral("shell")),
              QJsonValue(QStringLiteral("platinum")));
}

TEST_F(DefaultsStoreTest, DefaultPathFollowsXdgConfigHome) {
    // A variable that is not set gives a null array and one set to nothing gives an empty one. The
    // difference decides below whether to unset or restore it, so that later tests in this process
    // see the old environment.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    EXPECT_EQ(DefaultsStore::defaultPath(), dir_.filePath(QStringLiteral("kelo/defaults.json")));
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

} // namespace
} // namespace kelo
